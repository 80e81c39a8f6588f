// Customize Fields: the two lists' moves and the column set rebuilt on OK.
#include <gtest/gtest.h>

#include <vector>

#include "model/ColumnSet.h"
#include "support/FakeForm.h"
#include "views/CustomizeFields.h"

namespace {

const ColumnDef kAvailable[] = {{150, 1000}, {152, 600}, {153, 700}, {154, 500}, {0, 0}};

// Shown 150 (width 1234), 153 (width 321), sorted by 153 descending.
CColumnSet MakeSet()
{
    CColumnSet set;
    set.AddColumn(150, 0, 1234, 150);
    set.AddColumn(153, 0, 321, -153);
    set.SetSortIndex(1);
    return set;
}

struct Step {
    enum Op { Add, Remove, Up, Down } op;
    int hiddenSel, shownSel;
    bool done;
};

TEST(CustomizeFields, EditsAndOk)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<int> shown;       // column ids after OK
        std::vector<int> widths;
        int sortIndex;
    } cases[] = {
        {"nothing changed: descending becomes ascending", {}, {150, 153}, {1234, 321}, 1},
        {"sort field removed: first column sorts", {{Step::Remove, -1, 1, true}}, {150}, {1234}, 0},
        {"the last field cannot be removed",
         {{Step::Remove, -1, 1, true}, {Step::Remove, -1, 0, false}}, {150}, {1234}, 0},
        {"added after the selected entry with the default width",
         {{Step::Add, 0, 0, true}}, {150, 152, 153}, {1234, 600, 321}, 2},
        {"added at the end without a selection", {{Step::Add, 1, -1, true}}, {150, 153, 154}, {1234, 321, 500}, 1},
        // Widths come from the set as it was opened: a field removed and added back before OK
        // was never gone from it; one removed by an earlier OK gets the default (152 above).
        {"removed and added back before OK keeps its width",
         {{Step::Remove, -1, 1, true}, {Step::Add, 2, 0, true}}, {150, 153}, {1234, 321}, 1},
        {"widths and sort follow a move",
         {{Step::Up, -1, 1, true}, {Step::Up, -1, 0, false}, {Step::Down, -1, 1, false}}, {153, 150}, {321, 1234}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CColumnSet set = MakeSet();
        CCustomizeFieldsModel m;
        m.Init(kAvailable, set);
        EXPECT_EQ(m.Hidden(), (std::vector<int>{152, 154}));
        for (const Step& s : c.steps) {
            m.hiddenSel = s.hiddenSel;
            m.shownSel = s.shownSel;
            bool done = false;
            switch (s.op) {
            case Step::Add: done = m.Add(); break;
            case Step::Remove: done = m.Remove(); break;
            case Step::Up: done = m.MoveUp(); break;
            case Step::Down: done = m.MoveDown(); break;
            }
            EXPECT_EQ(done, s.done);
        }
        m.Apply(set);
        ASSERT_EQ(set.GetCount(), int(c.shown.size()));
        for (int i = 0; i < set.GetCount(); ++i) {
            EXPECT_EQ(set.GetFieldId(i), c.shown[size_t(i)]);
            EXPECT_EQ(set.GetWidth(i), c.widths[size_t(i)]);
            EXPECT_EQ(set.GetSortKey(i), c.shown[size_t(i)]);  // ascending, own id
        }
        EXPECT_EQ(set.GetSortIndex(), c.sortIndex);
        EXPECT_TRUE(set.IsSortAscending());
    }
}

// The selection after a move: the moved entry in the target list, the entry now at the old
// place (or the new last one) in the source list.
TEST(CustomizeFields, SelectionsFollowThroughTheForm)
{
    CColumnSet set = MakeSet();
    CCustomizeFieldsModel m;
    m.Init(kAvailable, set);
    CCustomizeFieldsPresenter p(m);
    FakeForm form(&p);
    form.AddControls({IDC_FIELDS_AVAILABLE, IDC_FIELDS_SHOWN, IDC_FIELDS_ADD, IDC_FIELDS_REMOVE,
                      IDC_FIELDS_UP, IDC_FIELDS_DOWN});
    p.Attach(&form);
    p.Load();
    EXPECT_EQ(form.At(IDC_FIELDS_AVAILABLE).entries.size(), 2u);
    EXPECT_EQ(form.At(IDC_FIELDS_AVAILABLE).choice, 0);
    EXPECT_EQ(form.At(IDC_FIELDS_SHOWN).choice, 0);
    form.Choose(IDC_FIELDS_AVAILABLE, 1);  // 154, the last
    form.Click(IDC_FIELDS_ADD);
    EXPECT_EQ(m.Shown(), (std::vector<int>{150, 154, 153}));
    EXPECT_EQ(form.At(IDC_FIELDS_SHOWN).choice, 1);
    EXPECT_EQ(form.At(IDC_FIELDS_AVAILABLE).choice, 0);  // the new last entry
    form.Click(IDC_FIELDS_DOWN);
    EXPECT_EQ(m.Shown(), (std::vector<int>{150, 153, 154}));
    EXPECT_EQ(form.At(IDC_FIELDS_SHOWN).choice, 2);
    form.Click(IDC_FIELDS_REMOVE);  // goes after 152, selected there
    EXPECT_EQ(m.Hidden(), (std::vector<int>{152, 154}));
    EXPECT_EQ(form.At(IDC_FIELDS_AVAILABLE).choice, 1);
    EXPECT_EQ(form.At(IDC_FIELDS_SHOWN).choice, 1);
    EXPECT_EQ(form.At(IDC_FIELDS_SHOWN).entries[0], CCustomizeFieldsPresenter::FieldText(150));
}

// The kinds of list that offer fields, and the two that offer none.
TEST(CustomizeFields, AvailableFieldsByListKind)
{
    for (int kind : {TYPE_HOPS, TYPE_GRAIN, TYPE_STYLE, TYPE_WATER, TYPE_YEAST, TYPE_RECIPE, TYPE_MISC, TYPE_SHOPPING,
                     TYPE_MASH, TYPE_EQUIPMENT, TYPE_NOTES}) {
        const ColumnDef* fields = AvailableFields(kind);
        ASSERT_NE(fields, nullptr) << kind;
        EXPECT_NE(fields[0].fieldId, 0) << kind;
        EXPECT_GT(fields[0].width, 0) << kind;
    }
    EXPECT_EQ(AvailableFields(TYPE_RECYCLE), nullptr);
    EXPECT_EQ(AvailableFields(TYPE_INVENTORY), nullptr);
    EXPECT_EQ(AvailableFields(TYPE_MASHSTEP), nullptr);  // no list of its own
    // The hop list offers its name first.
    EXPECT_EQ(AvailableFields(TYPE_HOPS)[0].fieldId, FIELD_NAME);
}

}  // namespace
