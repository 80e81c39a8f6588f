// The commands every editor shares: Print saves the form and prints the working copy's report
// through the main window, else the form's label/value rows under the kind's title (the water
// editor always its form, the mash step editor never); the list view's print commands print
// the previewed record or the list, and the brew-sheet command switches the template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ReportPrinting.h"
#include "model/ColumnSet.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "records/Hops.h"
#include "records/Note.h"
#include "records/Water.h"
#include "support/FakeForm.h"
#include "views/EditorCommands.h"
#include "views/IngredientEditors.h"
#include "views/ListModel.h"
#include "views/ListPrint.h"
#include "views/StyleNoteEditors.h"

namespace {

class CFakePrinting : public IReportPrinting {
public:
    bool PrintItem(CDbItem* item) override { return Record("print", item); }
    bool PrintPreviewItem(CDbItem* item) override { return Record("preview", item); }
    bool PreviewBrewSheet(CDbItem* item) override { return Record("sheet", item); }
    bool PrintList(const std::string& title, const CFolder* rows, const CColumnSet* columns, bool preview) override
    {
        std::string names;
        for (const CDbItem* item : rows->Items())
            names += item->GetFieldText(FIELD_NAME) + ",";
        calls.push_back(std::string(preview ? "preview list " : "print list ") + title + ": " + names +
                        (columns ? "" : " (no columns)"));
        return true;
    }
    bool Record(const char* what, CDbItem* item)
    {
        calls.push_back(std::string(what) + " " + (item ? item->GetFieldText(FIELD_NAME) : "-"));
        items.push_back(item);
        return answer;
    }
    bool answer = true;
    std::vector<std::string> calls;
    std::vector<CDbItem*> items;
};

class CFakeFormOut : public IFormPrintOut {
public:
    void PrintForm(const std::string& t, const std::vector<CFormPrintRow>& r) override
    {
        title = t;
        rows = r;
        ++count;
    }
    std::string title;
    std::vector<CFormPrintRow> rows;
    int count = 0;
};

template <class T>
void AddTableControls(FakeForm& form, const CFieldTable<T>& table)
{
    for (const auto& row : table.Rows())
        form.AddControls({row.spec.id});
}

template <class T, class E>
struct Editor {
    T working;
    E editor{working};
    FakeForm form{&editor};
    explicit Editor(const T& record)
    {
        working.CopyFrom(&record);
        AddTableControls(form, editor.Table());
        editor.Attach(&form);
        editor.Load();
    }
};

CHops RecipeHop()
{
    CHops h;
    h.SetName("Cascade");
    h.m_amount = 1;
    h.m_alpha = 5.5;
    h.m_boilTime = 60;
    h.SetUseCode(HOP_USE_BOIL);
    return h;
}

const CFormPrintRow* RowLabelled(const std::vector<CFormPrintRow>& rows, const std::string& label)
{
    for (const CFormPrintRow& r : rows)
        if (r.label == label)
            return &r;
    return nullptr;
}

}  // namespace

TEST(EditorPrint, TheReportOfTheSavedWorkingCopyGoesFirst)
{
    Editor<CHops, CHopEditor> e(RecipeHop());
    CFakePrinting printing;
    CFakeFormOut out;
    e.form.Type(FIELD_NAME, "Centennial");  // typed, not yet saved
    EXPECT_EQ(PrintEditorForm(IDD_HOPS, e.editor, &printing, &out), EditorPrinted::Report);
    ASSERT_EQ(printing.calls.size(), 1u);
    EXPECT_EQ(printing.calls[0], "print Centennial");
    EXPECT_EQ(printing.items[0], &e.working);  // the working copy, not the table record
    EXPECT_EQ(out.count, 0);
}

TEST(EditorPrint, WithoutTheReportPathTheFormPrintsAsItsRows)
{
    Editor<CHops, CHopEditor> e(RecipeHop());
    CFakeFormOut out;
    e.form.Type(FIELD_NAME, "Centennial");
    e.form.At(FIELD_NOTES).enabled = false;

    CFakePrinting refusing;
    refusing.answer = false;
    EXPECT_EQ(PrintEditorForm(IDD_HOPS, e.editor, &refusing, &out), EditorPrinted::Form);
    EXPECT_EQ(out.title, "Hops - Centennial");
    // No main window at all: the form as well.
    EXPECT_EQ(PrintEditorForm(IDD_HOPS, e.editor, nullptr, &out), EditorPrinted::Form);
    EXPECT_EQ(out.count, 2);

    // Every shown row of the table, in table order, with the values of the working copy.
    const CFieldTable<CHops>& table = e.editor.Table();
    size_t shown = 0;
    for (const auto& row : table.Rows())
        shown += e.form.IsShown(row.spec.id) ? 1 : 0;
    size_t fields = 0;
    for (const CFormPrintRow& r : out.rows)
        fields += r.kind == CFormPrintRow::GROUP ? 0 : 1;
    EXPECT_EQ(fields, shown);
    bool sawName = false;
    for (const CFormPrintRow& r : out.rows)
        if (r.value == "Centennial")
            sawName = true;
    EXPECT_TRUE(sawName);
    // A disabled control is marked, so the page leaves it out.
    const CField<CHops>* notes = table.Find(FIELD_NOTES);
    ASSERT_NE(notes, nullptr);
    const CFormPrintRow* printedNotes = RowLabelled(out.rows, notes->spec.caption);
    ASSERT_NE(printedNotes, nullptr);
    EXPECT_FALSE(printedNotes->enabled);
}

TEST(EditorPrint, HiddenRowsStayOffThePaper)
{
    // A table hop hides its use controls: they are not printed.
    CHops tableHop = RecipeHop();
    tableHop.m_boilTime = -1;
    Editor<CHops, CHopEditor> e(tableHop);
    int hidden = 0;
    for (const auto& row : e.editor.Table().Rows())
        hidden += e.form.IsShown(row.spec.id) ? 0 : 1;
    ASSERT_GT(hidden, 0);
    const std::vector<CFormPrintRow> rows = e.editor.PrintRows();
    size_t fields = 0;
    for (const CFormPrintRow& r : rows)
        fields += r.kind == CFormPrintRow::GROUP ? 0 : 1;
    EXPECT_EQ(fields + size_t(hidden), e.editor.Table().Rows().size());
}

TEST(EditorPrint, EachKindsRule)
{
    CFakePrinting printing;
    CFakeFormOut out;

    // The water profile editor always prints its form.
    CWater water;
    water.SetName("Burton");
    Editor<CWater, CWaterEditor> w(water);
    EXPECT_EQ(PrintEditorForm(IDD_WATER, w.editor, &printing, &out), EditorPrinted::Form);
    EXPECT_EQ(out.title, "Water - Burton");
    EXPECT_TRUE(printing.calls.empty());

    // The note editor prints the note's report like the others; its form has no prefix.
    CNote note;
    note.SetName("Bottling day");
    Editor<CNote, CNoteEditor> n(note);
    EXPECT_EQ(PrintEditorForm(IDD_NOTE, n.editor, &printing, &out), EditorPrinted::Report);
    ASSERT_EQ(printing.calls.size(), 1u);
    EXPECT_EQ(printing.calls[0], "print Bottling day");
    printing.answer = false;
    EXPECT_EQ(PrintEditorForm(IDD_NOTE, n.editor, &printing, &out), EditorPrinted::Form);
    EXPECT_EQ(out.title, "Bottling day");

    // The mash step editor has no Print; nor has a dialog that edits no record kind.
    EXPECT_EQ(FindEditorPrintRule(534), nullptr);
    EXPECT_EQ(PrintEditorForm(534, n.editor, &printing, &out), EditorPrinted::Nothing);
    EXPECT_EQ(PrintEditorForm(0, n.editor, &printing, &out), EditorPrinted::Nothing);
    struct Case {
        int id;
        const char* prefix;
    } prefixes[] = {{222, "Extract/Grain - "}, {211, "Hops - "},       {370, "Adjunct - "},
                    {327, "Yeast - "},         {255, "Style - "},      {661, "Equipment - "},
                    {553, "Mash Profile - "},  {519, "Shopping Item - "}};
    for (const Case& c : prefixes) {
        ASSERT_NE(FindEditorPrintRule(c.id), nullptr) << c.id;
        EXPECT_STREQ(FindEditorPrintRule(c.id)->titlePrefix, c.prefix);
        EXPECT_FALSE(FindEditorPrintRule(c.id)->formOnly);
    }
}

// ---- the list view's print commands ----

namespace {
struct HopList {
    CFolder table;
    CListModel model;
    HopList()
    {
        table.m_ownsItems = 1;
        table.m_contentType = TYPE_HOPS;
        for (const char* name : {"Amarillo", "Cascade", "Saaz"}) {
            auto* h = new CHops;
            h->SetName(name);
            table.Add(h);
        }
        model.SetListKind(&table, TYPE_HOPS, {});
        model.Rebuild();
    }
};
}  // namespace

TEST(ListPrint, ThePreviewedRecordElseTheList)
{
    HopList l;
    CFakePrinting printing;
    ListPrintContext c;
    c.printing = &printing;
    c.title = "Hops";

    // Nothing previewed: Print and Print Preview take the list.
    ASSERT_TRUE(RunListPrintCommand(57607, l.model, c));
    ASSERT_TRUE(RunListPrintCommand(57609, l.model, c));
    // A previewed row: its record. Print Report takes the list all the same.
    l.model.SetPreviewedRow(1);
    RunListPrintCommand(57607, l.model, c);
    RunListPrintCommand(57609, l.model, c);
    RunListPrintCommand(606, l.model, c);
    // The report path failing: the list instead.
    printing.answer = false;
    RunListPrintCommand(57607, l.model, c);
    RunListPrintCommand(57609, l.model, c);
    const std::vector<std::string> expected = {
        "print list Hops: Amarillo,Cascade,Saaz,",
        "preview list Hops: Amarillo,Cascade,Saaz,",
        "print Cascade",
        "preview Cascade",
        "print list Hops: Amarillo,Cascade,Saaz,",
        "print Cascade",
        "print list Hops: Amarillo,Cascade,Saaz,",
        "preview Cascade",
        "preview list Hops: Amarillo,Cascade,Saaz,",
    };
    EXPECT_EQ(printing.calls, expected);

    // No main window: handled, nothing printed. Other ids are not these commands.
    ListPrintContext none;
    EXPECT_TRUE(RunListPrintCommand(606, l.model, none));
    EXPECT_FALSE(RunListPrintCommand(261, l.model, c));
    CommandUi ui;
    EXPECT_TRUE(UpdateListPrintCommand(57607, l.model, ui));
    EXPECT_TRUE(ui.enabled);
    EXPECT_FALSE(UpdateListPrintCommand(57632, l.model, ui));
}

TEST(ListPrint, BrewSheetCommandMakesTheSheetTheRecipesTemplate)
{
    (void)GetOptions();  // the settings register the built-in templates
    CommandUi ui;
    HopList hops;
    EXPECT_TRUE(UpdateListPrintCommand(584, hops.model, ui));
    EXPECT_FALSE(ui.enabled);  // only in recipe lists

    CFolder recipes;
    recipes.m_contentType = TYPE_RECIPE;
    CListModel m;
    m.SetListKind(&recipes, TYPE_RECIPE, {});
    m.Rebuild();
    UpdateListPrintCommand(584, m, ui);
    EXPECT_TRUE(ui.enabled);

    const int before = GetCurrentTemplateId(TYPE_RECIPE);
    const int index = FindBrewSheetTemplate(TYPE_RECIPE);
    ASSERT_GE(index, 0);
    const CReportTemplate* sheet = GetTemplatesOfType(TYPE_RECIPE)[size_t(index)];
    EXPECT_TRUE(sheet->flags & TEMPLATE_BREWSHEET);
    int selected = -1, previews = 0;
    ListPrintContext c;
    c.selectFormat = [&](int i) { selected = i; };
    c.previewAgain = [&] { ++previews; };
    ASSERT_TRUE(RunListPrintCommand(584, m, c));
    EXPECT_EQ(GetCurrentTemplateId(TYPE_RECIPE), sheet->id);
    EXPECT_EQ(selected, index);
    EXPECT_EQ(previews, 1);
    // In a hop list nothing happens.
    RunListPrintCommand(584, hops.model, c);
    EXPECT_EQ(previews, 1);
    SetCurrentTemplate(TYPE_RECIPE, before);
}
