// The item chooser's model on a fake form that holds exactly its template's controls.
#include <gtest/gtest.h>

#include <memory>

#include "model/ItemFilter.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "support/FakeForm.h"
#include "views/ChooserModel.h"

namespace {

// The id of the OK button on the fake form; the literal 2 next to it in Chooser is Cancel.
constexpr int kOk = 1;

// Saves the process-wide options and restores them at the end of the scope, even when an ASSERT
// leaves the test early. Members initialise in declaration order, so o must stay first: the saved
// values are read through it, before the constructor body overwrites anything.
struct OptionsGuard {
    COptions& o = GetOptions();
    int grain = o.m_grainUnit, hop = o.m_hopUnit, batch = o.m_batchVolumeUnit, yeast = o.m_yeastUnit;
    int32_t stock[4] = {o.m_inStockOnly[0], o.m_inStockOnly[1], o.m_inStockOnly[2], o.m_inStockOnly[3]};
    OptionsGuard()
    {
        // Fixed units make the expected texts independent of the defaults and of what other tests
        // set.
        o.m_grainUnit = UNIT_KG;
        o.m_hopUnit = UNIT_GM;
        o.m_batchVolumeUnit = UNIT_GAL;
        o.m_yeastUnit = UNIT_FLOZ;
        for (int32_t& f : o.m_inStockOnly)
            f = 0;
    }
    ~OptionsGuard()
    {
        o.m_grainUnit = grain;
        o.m_hopUnit = hop;
        o.m_batchVolumeUnit = batch;
        o.m_yeastUnit = yeast;
        for (int i = 0; i < 4; ++i)
            o.m_inStockOnly[i] = stock[i];
    }
};

// A table that owns its records.
struct Table {
    // Frees the records, so the pointers handed out by Add are borrowed and die with the table or
    // when a record is replaced.
    CFolder folder;
    explicit Table(int type)
    {
        folder.m_ownsItems = 1;
        folder.m_contentType = type;
    }
    template <class T>
    T* Add(const std::string& name)
    {
        auto* r = new T;
        r->SetName(name);
        folder.Add(r);
        return r;
    }
};

// A chooser of a template on a form with the template's controls, the list, OK and Cancel.
struct Chooser {
    // Declared before the model so that it is destroyed after it, since the model is attached to
    // this form.
    FakeForm form;
    CChooserModel model;
    // Follows the order a dialog needs: controls exist first, then events and form are connected,
    // then the data is set, and Load fills the controls last. The source folder is borrowed and
    // must outlive its use by the model, while result and filter are handed over. A batch of 0
    // means the size is unknown.
    Chooser(int templateId, CFolder* source, std::unique_ptr<CDbItem> result,
            std::unique_ptr<CItemFilter> filter = nullptr, double batch = 0)
        : model(templateId)
    {
        form.AddControls({IDC_CHOOSE_LIST, kOk, 2});
        for (const auto& c : model.Template()->controls)
            form.AddControls({c.id});
        form.SetEvents(&model);
        model.Attach(&form);
        model.Setup(nullptr, source, nullptr, std::move(result), std::move(filter));
        model.SetBatchSize(batch);
        model.Load();
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        // A row without cells still yields an entry, so positions in the result equal row numbers
        // in the list.
        for (const auto& row : form.At(IDC_CHOOSE_LIST).rows)
            out.push_back(row.empty() ? "" : row[0]);
        return out;
    }
    int RowOf(const std::string& name)
    {
        const auto names = Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return int(i);
        // Pick passes this on, so a name that is not listed clears the selection instead of
        // failing by itself.
        return -1;
    }
    void Pick(const std::string& name) { form.PickRow(IDC_CHOOSE_LIST, RowOf(name)); }
};

TEST(Chooser, EveryTemplateHasItsButtonsAndTheRecipeTemplatesFollowTheType)
{
    for (const auto& t : ChooserTemplates()) {
        SCOPED_TRACE(t.id);
        EXPECT_EQ(t.Has(IDC_CHOOSE_NEW), t.hasNew);
        EXPECT_EQ(t.Has(IDC_CHOOSE_EDIT), t.hasEdit);
        // A backward search starting at position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(t.caption.rfind("Choose", 0), 0u);
    }
    EXPECT_FALSE(FindChooserTemplate(IDD_CHOOSE_HOPS_TIME)->hasEdit);
    EXPECT_EQ(FindChooserTemplate(IDD_CHOOSE_MISC)->caption, "Choose Adjunct");
    EXPECT_EQ(ChooserTemplateFor(TYPE_MISC), IDD_CHOOSE_MISC);
    // Styles have no template of their own name; they share the profile one.
    EXPECT_EQ(ChooserTemplateFor(TYPE_STYLE), IDD_CHOOSE_PROFILE);
    EXPECT_EQ(FindChooserTemplate(1234), nullptr);
}

// In stock is judged from the stored number, in the record's stored unit, whatever the
// display unit rounds it to.
TEST(Chooser, InStockFollowsTheStoredAmountNotItsDisplayText)
{
    OptionsGuard guard;  // grain in kg, hops in g
    // The grain and hop amounts are in ounces. 2 / 28.349523125 is about 0.0705 oz, or 2 g, which
    // is 0.002 kg and displays as "0.00 kg" yet counts as stock. The limit for these lies above
    // 0.0004 and no higher than 0.001, so tiny remainders of either sign are treated as nothing.
    struct Case {
        int type;
        double stock;
        bool shown;
    } cases[] = {
        {TYPE_GRAIN, 2 / 28.349523125, true},  // 2 g, shown as "0.00 kg"
        {TYPE_GRAIN, 0.0004, false},
        {TYPE_GRAIN, 0.001, true},
        {TYPE_HOPS, 0.0004, false},
        {TYPE_HOPS, 0.001, true},
        {TYPE_HOPS, -0.0004, false},
        {TYPE_YEAST, 0, false},
        {TYPE_YEAST, 1, true},
        {TYPE_MISC, 0.0004, false},
        {TYPE_MISC, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.stock);
        Table table(c.type);
        std::unique_ptr<CDbItem> result;
        // Grain and hops keep their stock in m_amount, yeast and misc in m_inventory. The result
        // object must be of the same record type as the table.
        if (c.type == TYPE_GRAIN) {
            table.Add<CGrain>("Row")->m_amount = c.stock;
            result = std::make_unique<CGrain>();
        } else if (c.type == TYPE_HOPS) {
            table.Add<CHops>("Row")->m_amount = c.stock;
            result = std::make_unique<CHops>();
        } else if (c.type == TYPE_YEAST) {
            table.Add<CYeast>("Row")->m_inventory = c.stock;
            result = std::make_unique<CYeast>();
        } else {
            table.Add<CMisc>("Row")->m_inventory = c.stock;
            result = std::make_unique<CMisc>();
        }
        Chooser ch(ChooserTemplateFor(c.type), &table.folder, std::move(result));
        EXPECT_EQ(ch.model.GetRowCount(), 1);
        // The row was listed while the box was unchecked, so whatever disappears now was removed
        // by the stock test alone.
        ch.form.Click(IDC_CHOOSE_IN_STOCK);
        EXPECT_EQ(ch.model.GetRowCount(), c.shown ? 1 : 0);
        // The check is remembered for the next chooser of that kind only.
        EXPECT_EQ(*InStockFlag(c.type), 1);
        for (int other : {TYPE_GRAIN, TYPE_HOPS, TYPE_YEAST, TYPE_MISC}) {
            if (other != c.type) {
                EXPECT_EQ(*InStockFlag(other), 0);
            }
        }
        *InStockFlag(c.type) = 0;
    }
    // A new grain has no stock. The temporary lives until the end of the full expression, so the
    // reference passed to IsInStock stays valid during the call.
    EXPECT_TRUE(IsInStock(*std::make_unique<CGrain>().get()) == false);
}

TEST(Chooser, TheInStockCheckOpensAsRememberedAndTheSelectionStaysTheRecord)
{
    OptionsGuard guard;
    Table table(TYPE_HOPS);
    table.Add<CHops>("Empty");
    table.Add<CHops>("Cascade")->m_amount = 2;
    *InStockFlag(TYPE_HOPS) = 1;
    // The flag has to be set before this line, because the constructor runs Load, which takes the
    // check from it.
    Chooser ch(IDD_CHOOSE_HOPS, &table.folder, std::make_unique<CHops>());
    EXPECT_TRUE(ch.form.At(IDC_CHOOSE_IN_STOCK).check);
    EXPECT_EQ(ch.Names(), (std::vector<std::string>{"Cascade"}));
    ch.Pick("Cascade");
    ch.form.Click(IDC_CHOOSE_IN_STOCK);  // refill with both: Cascade moved to row 1
    EXPECT_EQ(ch.Names(), (std::vector<std::string>{"Empty", "Cascade"}));
    // The selection belongs to the record: Cascade moves from row 0 to row 1. Keeping the index
    // would have silently selected "Empty".
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_LIST).listSelection, 1);
    EXPECT_TRUE(ch.form.At(kOk).enabled);
    // Without a selection OK and Edit are off and a double click closes nothing.
    ch.form.PickRow(IDC_CHOOSE_LIST, -1);
    EXPECT_FALSE(ch.form.At(kOk).enabled);
    EXPECT_FALSE(ch.form.At(IDC_CHOOSE_EDIT).enabled);
    EXPECT_FALSE(ch.model.OnDoubleClick());
    EXPECT_FALSE(ch.model.Chosen());
}

TEST(Chooser, HopsUseTimeAndAlpha)
{
    OptionsGuard guard;  // hops in g
    Table table(TYPE_HOPS);
    CHops* row = table.Add<CHops>("Cascade");
    row->m_alpha = 5.257;
    row->m_amount = 10;
    auto start = std::make_unique<CHops>();
    // The chooser replaces this with a usable boil time, and the box below shows 60.
    start->m_boilTime = -1;  // a table entry's "no time"
    start->m_amount = 1;
    Chooser ch(IDD_CHOOSE_HOPS, &table.folder, std::move(start));
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_TIME).text, "60");
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_WEIGHT_UNIT).label, "gm");
    // One ounce is 28.3495 g, shown with one decimal in the hop unit set by the guard.
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_AMOUNT).text, "28.3");
    EXPECT_FALSE(ch.form.At(IDC_CHOOSE_DRY_DAYS).enabled);
    EXPECT_TRUE(ch.form.At(IDC_CHOOSE_TIME).enabled);

    ch.Pick("Cascade");
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_ALPHA).text, "5.26");
    // Leaving the alpha box keeps two decimals.
    ch.form.TypeAndLeave(IDC_CHOOSE_ALPHA, "6.125");
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_ALPHA).text, "6.13");

    // Dry hop: the days box takes over from the boil time, and back.
    ch.form.Choose(IDC_CHOOSE_HOP_USE, HOP_USE_DRY_HOP - 1);
    EXPECT_TRUE(ch.form.At(IDC_CHOOSE_DRY_DAYS).enabled);
    EXPECT_TRUE(ch.form.At(IDC_CHOOSE_DRY_UNIT).enabled);
    for (int id : {IDC_CHOOSE_TIME, IDC_CHOOSE_TIME_CAPTION, IDC_CHOOSE_TIME_UNIT})
        EXPECT_FALSE(ch.form.At(id).enabled) << id;
    // Positions in the use box count from 0 and use codes from 1, hence the subtraction.
    ch.form.Choose(IDC_CHOOSE_HOP_USE, HOP_USE_BOIL - 1);
    EXPECT_FALSE(ch.form.At(IDC_CHOOSE_DRY_DAYS).enabled);
    EXPECT_TRUE(ch.form.At(IDC_CHOOSE_TIME).enabled);
    // Ends on dry hop so that Ok stores that use together with the days typed below.
    ch.form.Choose(IDC_CHOOSE_HOP_USE, HOP_USE_DRY_HOP - 1);

    ch.form.Type(IDC_CHOOSE_AMOUNT, "56.7");
    ch.form.Type(IDC_CHOOSE_DRY_DAYS, "5");
    ASSERT_TRUE(ch.model.Ok());
    const auto* hop = dynamic_cast<const CHops*>(ch.model.Result());
    ASSERT_NE(hop, nullptr);
    EXPECT_EQ(ReadCharArray(hop->m_name), "Cascade");
    // 56.7 g is 2.00002 oz or so, not exactly 2, hence the tolerance.
    EXPECT_NEAR(hop->m_amount, 2.0, 0.001);
    // Only the text was rounded to "6.13"; the stored value is the 6.125 that was typed.
    EXPECT_DOUBLE_EQ(hop->m_alpha, 6.125);
    EXPECT_EQ(hop->GetUseCode(), HOP_USE_DRY_HOP);
    EXPECT_DOUBLE_EQ(hop->m_dryHopTime, 5);
    // Switching to dry hop disables the time box but does not wipe it, so the 60 minutes are
    // stored as well.
    EXPECT_DOUBLE_EQ(hop->m_boilTime, 60);
}

// The late-extract controls start off with 15 minutes and follow an extract row; the minutes
// are stored only for an extract, and never below 0.
TEST(Chooser, LateExtract)
{
    struct Case {
        int type;
        bool check;
        const char* minutes;
        bool enabled;
        int32_t stored;
    } cases[] = {
        {GRAIN_EXTRACT, true, "-5", true, 0},
        {GRAIN_DRY_EXTRACT, true, "20", true, 20},
        {GRAIN_EXTRACT, false, "20", true, 0},
        {GRAIN_GRAIN, true, "20", false, 7},  // not an extract: its own value stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        Table table(TYPE_GRAIN);
        CGrain* row = table.Add<CGrain>("Malt");
        row->m_grainType = c.type;
        // 7 occurs nowhere else among the inputs, so finding it in the result proves the row's own
        // value was kept.
        row->m_lateBoilTime = 7;
        Chooser ch(IDD_CHOOSE_GRAIN, &table.folder, std::make_unique<CGrain>());
        EXPECT_EQ(ch.form.At(IDC_CHOOSE_LATE_MINUTES).text, "15");
        EXPECT_FALSE(ch.form.At(IDC_CHOOSE_LATE_CHECK).enabled);
        EXPECT_FALSE(ch.form.At(IDC_CHOOSE_LATE_CHECK).check);
        ch.Pick("Malt");
        EXPECT_EQ(ch.form.At(IDC_CHOOSE_LATE_CHECK).enabled, c.enabled);
        EXPECT_EQ(ch.form.At(IDC_CHOOSE_LATE_MINUTES).enabled, c.enabled);
        // Set directly on the control, without a click event and even where it is disabled; the
        // model has to read the state when Ok runs.
        ch.form.At(IDC_CHOOSE_LATE_CHECK).check = c.check;
        ch.form.Type(IDC_CHOOSE_LATE_MINUTES, c.minutes);
        ASSERT_TRUE(ch.model.Ok());
        // "-5" with the check is raised to 0, "20" with the check gives 20, and "20" without it
        // gives 0. For plain grain neither check nor minutes count, and the row's 7 comes through.
        EXPECT_EQ(dynamic_cast<const CGrain*>(ch.model.Result())->m_lateBoilTime, c.stored);
    }
}

TEST(Chooser, GrainFilterRadiosFilterTheRows)
{
    Table table(TYPE_GRAIN);
    table.Add<CGrain>("Pale")->m_grainType = GRAIN_GRAIN;
    table.Add<CGrain>("Light DME")->m_grainType = GRAIN_DRY_EXTRACT;
    auto filter = std::make_unique<CItemFilter>();
    // Set before the chooser is built, so the first fill is already filtered and the matching
    // radio opens checked.
    filter->m_kind = FILTER_EXTRACTS;
    Chooser ch(IDD_CHOOSE_GRAIN, &table.folder, std::make_unique<CGrain>(), std::move(filter));
    EXPECT_TRUE(ch.form.At(IDC_CHOOSE_EXTRACTS).check);
    EXPECT_FALSE(ch.form.At(IDC_CHOOSE_ALL).check);
    EXPECT_EQ(ch.Names(), (std::vector<std::string>{"Light DME"}));
    // The click replaces the filter the dialog was opened with rather than adding to it: only the
    // grain is left, and the extract radio goes off.
    ch.form.Click(IDC_CHOOSE_GRAINS);
    EXPECT_EQ(ch.Names(), (std::vector<std::string>{"Pale"}));
    EXPECT_FALSE(ch.form.At(IDC_CHOOSE_EXTRACTS).check);
    ch.form.Click(IDC_CHOOSE_ALL);
    EXPECT_EQ(ch.Names().size(), 2u);
}

// A misc amount is meant for its record's batch: scaled to the recipe's batch only when both
// sizes are known, and the result keeps the batch its amount is meant for.
TEST(Chooser, MiscAmountIsScaledToTheBatch)
{
    // Batch sizes are stored in fluid ounces, 128 to the US gallon.
    const double gal = 128;
    // With both sizes known, 1 * 10 / 5 proposes 2.00 and the result takes the 10 gallon batch. If
    // either size is 0 the amount stays 1 and the result keeps the row's own batch, be it 0 or 5
    // gallons.
    struct Case {
        double rowBatch, dialogBatch;
        const char* proposed;
        const char* typed;  // null: keep the proposal
        double amount, batch;
    } cases[] = {
        {5 * gal, 10 * gal, "2.00", nullptr, 2, 10 * gal},
        {0, 10 * gal, "1.00", nullptr, 1, 0},
        {5 * gal, 0, "1.00", nullptr, 1, 5 * gal},
        {5 * gal, 10 * gal, "2.00", "1 tbsp", 3, 10 * gal},  // 1 tbsp = 3 tsp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.proposed);
        Table table(TYPE_MISC);
        CMisc* row = table.Add<CMisc>("Irish Moss");
        row->m_amount = 1;
        // The typed case needs a record in teaspoons, because the entered text is converted to the
        // record's unit.
        row->m_amountUnit = c.typed ? CMisc::AU_TSP : CMisc::AU_OZ;
        row->m_batchSize = c.rowBatch;
        Chooser ch(IDD_CHOOSE_MISC, &table.folder, std::make_unique<CMisc>(), nullptr, c.dialogBatch);
        EXPECT_EQ(ch.form.At(IDC_CHOOSE_MISC_AMOUNT).text, "");
        ch.Pick("Irish Moss");
        EXPECT_EQ(ch.form.At(IDC_CHOOSE_MISC_AMOUNT).text, c.proposed);
        EXPECT_FALSE(ch.form.At(IDC_CHOOSE_MISC_UNIT).label.empty());
        if (c.typed) {
            // A typed amount replaces the scaled proposal and already refers to the dialog's
            // batch, so the 3 tsp are not doubled again.
            ch.form.TypeAndLeave(IDC_CHOOSE_MISC_AMOUNT, c.typed);
            EXPECT_EQ(ch.form.At(IDC_CHOOSE_MISC_AMOUNT).text, "3.00");
        }
        ASSERT_TRUE(ch.model.Ok());
        const auto* misc = dynamic_cast<const CMisc*>(ch.model.Result());
        EXPECT_NEAR(misc->m_amount, c.amount, 1e-9);
        EXPECT_NEAR(misc->m_batchSize, c.batch, 1e-9);
        // Nothing selected empties the unit label.
        ch.form.PickRow(IDC_CHOOSE_LIST, -1);
        EXPECT_EQ(ch.form.At(IDC_CHOOSE_MISC_UNIT).label, "");
    }
}

TEST(Chooser, YeastAndWaterAmounts)
{
    OptionsGuard guard;  // batch volumes in gallons, starters in fl oz
    Table yeasts(TYPE_YEAST);
    CYeast* y = yeasts.Add<CYeast>("Ale");
    y->m_starterSize = 64;
    y->m_useStarter = 1;
    Chooser ch(IDD_CHOOSE_YEAST, &yeasts.folder, std::make_unique<CYeast>());
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_AMOUNT).text, "1");
    ch.Pick("Ale");
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_STARTER).text, "64.00");
    EXPECT_TRUE(ch.form.At(IDC_CHOOSE_USE_STARTER).check);
    // Yeast is counted in whole units, so leaving the box rounds 2.4 to 2.
    ch.form.TypeAndLeave(IDC_CHOOSE_AMOUNT, "2.4");
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_AMOUNT).text, "2");
    ASSERT_TRUE(ch.model.Ok());
    EXPECT_DOUBLE_EQ(dynamic_cast<const CYeast*>(ch.model.Result())->m_starterSize, 64);

    Table waters(TYPE_WATER);
    waters.Add<CWater>("Dry")->m_amount = 0;
    waters.Add<CWater>("Spring")->m_amount = 640;
    Chooser w(IDD_CHOOSE_WATER, &waters.folder, std::make_unique<CWater>());
    EXPECT_EQ(w.form.At(IDC_CHOOSE_VOLUME_UNIT).label, "gal");
    // The order matters: Spring sets the volume to 640, then Dry with 0 must not overwrite it.
    // Picking Dry alone would not show this.
    w.Pick("Spring");
    w.Pick("Dry");  // no volume of its own: the last positive one stays
    EXPECT_DOUBLE_EQ(w.model.WaterVolume(), 640);
    w.form.Type(IDC_CHOOSE_VOLUME, "6");
    ASSERT_TRUE(w.model.Ok());
    // The 6 gallons typed win over the remembered 640 and are stored as 768 fluid ounces.
    EXPECT_DOUBLE_EQ(dynamic_cast<const CWater*>(w.model.Result())->m_amount, 6 * 128);
}

TEST(Chooser, NewAndEditGoThroughTheDocumentAndSelectTheirRecord)
{
    Table table(TYPE_HOPS);
    table.Add<CHops>("Cascade");
    table.Add<CHops>("Saaz");
    Chooser ch(IDD_CHOOSE_HOPS_WEIGHT, &table.folder, std::make_unique<CHops>());
    int edits = 0;
    // Takes the place of the editor: it receives the record to start from and returns a changed
    // copy. The counter separates the two calls, the first coming from New and the second from
    // Edit.
    ch.model.SetEditFn([&](const CDbItem& r) -> CDbItem* {
        ++edits;
        CDbItem* copy = r.Clone();
        copy->SetName(edits == 1 ? "Fuggle" : "Saaz II");
        return copy;
    });
    // Adds a clone of its own, so the table never shares an object with the editor's copy. The
    // returned pointer is the record the chooser then selects.
    ch.model.SetAddFn([](CFolder* t, int type, const CDbItem& item) -> CDbItem* {
        EXPECT_EQ(type, TYPE_HOPS);
        CDbItem* added = item.Clone();
        t->Add(added);
        return added;
    });
    ch.form.Click(IDC_CHOOSE_NEW);
    ASSERT_EQ(ch.Names().size(), 3u);
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_LIST).listSelection, ch.RowOf("Fuggle"));

    // The hook is a plain global function pointer, so its replacement cannot capture anything, and
    // the old one must be put back for later tests.
    auto* oldHook = g_replaceItemHook;
    g_replaceItemHook = [](CMaltquillDoc*, CFolder* t, int, CDbItem* oldItem, CDbItem* newItem) {
        const int i = t->IndexOf(oldItem);
        // The new record takes over the slot before the old one is freed, so the row number stays
        // the same. After this the old pointer is dead, and the chooser must select by the new
        // record.
        t->SetAt(i, newItem);
        delete oldItem;
    };
    ch.Pick("Saaz");
    ch.form.Click(IDC_CHOOSE_EDIT);
    g_replaceItemHook = oldHook;
    EXPECT_EQ(ch.RowOf("Saaz"), -1);
    EXPECT_EQ(ch.form.At(IDC_CHOOSE_LIST).listSelection, ch.RowOf("Saaz II"));
    // With a selection, a double click does the work of OK and fills the result, here from the
    // edited record.
    ASSERT_TRUE(ch.model.OnDoubleClick());
    EXPECT_EQ(ReadCharArray(dynamic_cast<const CHops*>(ch.model.Result())->m_name), "Saaz II");
}

// Cancel leaves the result to the dialog, which frees it (the leak checker sees the rest);
// after Close the table may go first, since nothing of it is kept.
TEST(Chooser, CancelFreesTheResultAndCloseKeepsNoRow)
{
    // Both objects are on the heap so that the test can destroy the table while the chooser is
    // still alive.
    auto table = std::make_unique<Table>(TYPE_HOPS);
    table->Add<CHops>("Cascade");
    auto ch = std::make_unique<Chooser>(IDD_CHOOSE_HOPS, &table->folder, std::make_unique<CHops>(),
                                        std::make_unique<CItemFilter>());
    // Gives the model a selected row, so that Close has something to let go of.
    ch->Pick("Cascade");
    ch->model.Close();
    EXPECT_EQ(ch->model.GetRowCount(), 0);
    table.reset();
    // Row 0 existed until Close; asking for it now has to give an empty text without touching the
    // freed record.
    EXPECT_EQ(ch->model.TipText(0), "");
    ch.reset();  // result and filter freed here
}

}  // namespace
