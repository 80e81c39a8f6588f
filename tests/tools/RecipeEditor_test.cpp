// The recipe editor presenter on a fake form, a fake document and scripted dialogs: opening
// and leaving writes nothing, the live estimates and marks, the leave rewrites, the decision
// on closing, and the editor's commands with their faults mended.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Document.h"
#include "model/Folder.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Prompts.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Mash.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "support/FakeForm.h"
#include "support/RecordBytes.h"
#include "support/ScriptedPrompts.h"
#include "tools/RecipeDocument.h"
#include "tools/RecipeEditor.h"

using namespace recipe_form;

namespace {

// ---- fakes ----

class FakeRecipeForm : public IRecipeForm {
public:
    // The form's state lives in this FakeForm. The interface methods below forward to it, while
    // the tests drive it directly with Type, Leave, Click and PickRow, which raise the events the
    // editor listens to.
    FakeForm f;
    // The multiple selection is kept here and not in f, whatever list id is asked for. A test that
    // selects rows by hand sets this vector and then calls PickRow, so that the editor also hears
    // of the change.
    std::vector<int> selected;
    ColorRef swatch = 0;

    FakeRecipeForm()
    {
        // Taking the ids from the editor's own field table gives a newly added field its control
        // here without a change to this fake.
        for (const auto& row : RecipeEditorFieldTable().Rows()) {
            f.AddControls({row.spec.id});
            if (row.spec.unitLabel)
                f.AddControls({row.spec.unitLabel});
        }
        // These ids are listed by hand, so a new button or list needs adding here. Among them are
        // the ingredient list 247 with its Add Hop 286, Delete 291, Replace 913 and Merge 718, and
        // the mash step list 555 with Add 565, Delete 566, Up 497 and Down 498.
        f.AddControls({286, 287, 288, 289, 354, 292, 293, 294, 295, 291, 913, 718, 247, 555, 506,
                       585, 665, 666, 569, 567, 568, 565, 566, 497, 498, 1, 777, 912, 9, 399, 570,
                       401, 402, 314, 305, 556, 153, 161, 981, 300, 301, 336, 337, 338, 514, 984,
                       251, 306, 307, 308, 309, 310, 311, 843, 844, 845, 664, 407, 146, 147});
    }
    std::string Label(int id) { return f.At(id).label; }

    bool HasControl(int id) const override { return f.HasControl(id); }
    std::string GetText(int id) const override { return f.GetText(id); }
    void SetText(int id, const std::string& t) override { f.SetText(id, t); }
    void FillChoice(int id, const std::vector<std::string>& e) override { f.FillChoice(id, e); }
    int GetChoice(int id) const override { return f.GetChoice(id); }
    void SetChoice(int id, int i) override { f.SetChoice(id, i); }
    bool GetCheck(int id) const override { return f.GetCheck(id); }
    void SetCheck(int id, bool c) override { f.SetCheck(id, c); }
    int32_t GetDate(int id) const override { return f.GetDate(id); }
    void SetDate(int id, int32_t t) override { f.SetDate(id, t); }
    void Enable(int id, bool e) override { f.Enable(id, e); }
    void Show(int id, bool s) override { f.Show(id, s); }
    void SetBold(int id, bool b) override { f.SetBold(id, b); }
    void SetLabel(int id, const std::string& t) override { f.SetLabel(id, t); }
    void Focus(int id) override { f.Focus(id); }
    void FillList(int id, const std::vector<std::vector<std::string>>& r) override { f.FillList(id, r); }
    int GetListSelection(int id) const override { return f.GetListSelection(id); }
    void SetListSelection(int id, int row) override { f.SetListSelection(id, row); }
    std::vector<int> GetListSelections(int) const override { return selected; }
    void SetListSelections(int, const std::vector<int>& rows, int) override { selected = rows; }
    void SetSwatch(int, ColorRef c) override { swatch = c; }
};

// A document of plain folders that records every call.
class FakeDocument : public IRecipeDocument {
public:
    FakeDocument()
    {
        // The folders own their records: Add puts a fresh clone in, and the Editor fixture
        // releases its recipe into the table.
        for (CFolder* t : {&recipes, &misc, &hops}) t->m_ownsItems = 1;
    }
    CFolder* RecipeTable() override { return &recipes; }
    CFolder* TableOf(int type) override
    {
        // Only these three types have a table; for another type the editor gets null.
        return type == TYPE_MISC ? &misc : type == TYPE_HOPS ? &hops : type == TYPE_RECIPE ? &recipes : nullptr;
    }
    bool Contains(CFolder* table, const CDbItem* record) override
    {
        // Looks the record up in the table at the time of the call, so a record removed while the
        // editor is open no longer counts as stored and SaveOnClose adds instead of replacing.
        return table->IndexOf(record) >= 0;
    }
    CDbItem* Add(CFolder* table, int type, const CDbItem& item) override
    {
        // The log holds the call and the numeric record type, so a saved recipe reads "add 209"
        // and a merged hop "add 204".
        calls.push_back("add " + std::to_string(type));
        // The caller keeps its item and gets back a pointer to the table's own copy, which is a
        // different object.
        CDbItem* copy = item.Clone();
        table->Add(copy);
        return copy;
    }
    void Replace(CFolder* table, int type, CDbItem* record, std::unique_ptr<CDbItem> clone) override
    {
        calls.push_back("replace " + std::to_string(type));
        // Copies the values into the existing record instead of swapping the object, so pointers
        // to it stay valid, such as the one SaveOnClose returns. The clone is freed when the call
        // ends.
        record->CopyFrom(clone.get());
        (void)table;
    }
    // This call and the next only log; the recipe copy handed over is destroyed at once.
    void AddToShoppingList(std::unique_ptr<CRecipe>) override { calls.push_back("shopping"); }
    void RemoveFromInventory(std::unique_ptr<CRecipe>, CFolder*) override { calls.push_back("inventory"); }

    CFolder recipes, misc, hops;
    std::vector<std::string> calls;
};

// Dialogs answering from a script: each chooser call takes the next answer, which sees the
// start record and gives back the record chosen (null: Cancel).
class FakeDialogs : public IRecipeEditorDialogs {
public:
    using ChooseAnswer = std::function<std::unique_ptr<CDbItem>(int chooser, std::unique_ptr<CDbItem> start, double& volume)>;
    // Answers are used up in order, one for each chooser opened, so a test queues them before it
    // clicks.
    std::deque<ChooseAnswer> choices;
    std::vector<int> choosers;
    std::deque<std::string> names;  // Name dialog answers ("" = Cancel)
    int backs = 0;
    // Set by a test to act as if the Scale dialog did not exist; Has says yes for the other
    // dialogs.
    bool missingScale = false;

    bool Has(Dialog d) const override { return !(missingScale && d == kScale); }
    std::unique_ptr<CDbItem> Choose(int chooser, std::unique_ptr<CDbItem> start, double,
                                    double& volume) override
    {
        // Logged before the script is looked at, so an unexpected chooser appears in the list too.
        choosers.push_back(chooser);
        // A chooser without a scripted answer fails the test but still returns null, the same as
        // Cancel, so the editor can carry on and the test can finish.
        if (choices.empty()) {
            ADD_FAILURE() << "unexpected chooser " << chooser;
            return nullptr;
        }
        // The answer is moved out and removed before it runs, so the queue already stands at the
        // next one if the answer leads to another chooser.
        auto answer = std::move(choices.front());
        choices.pop_front();
        return answer(chooser, std::move(start), volume);
    }
    std::unique_ptr<CDbItem> EditItem(const CDbItem&, bool) override { return nullptr; }
    // The Mash Step dialog: the script edits the step (false: Cancel); the contexts it was given.
    std::function<bool(CMashStep&)> mashStep;
    std::vector<MashStepContext> stepContexts;
    bool EditMashStep(CMashStep& step, const MashStepContext& context) override
    {
        // The context is stored before the script runs, so a cancelled dialog leaves an entry as
        // well. Tests that index this vector must count those.
        stepContexts.push_back(context);
        // With no script set the dialog counts as cancelled.
        return mashStep && mashStep(step);
    }
    bool Scale(CRecipe&) override { return false; }
    bool AdjustValue(int, CRecipe&, double, const std::string&) override { return false; }
    bool AdjustColor(CRecipe&) override { return false; }
    bool Convert(CRecipe&) override { return false; }
    bool EfficiencyDetails(CRecipe&) override { return false; }
    bool AskName(std::string& name) override
    {
        // Both an empty queue and an empty scripted name mean Cancel, but only the second takes an
        // entry from the queue.
        if (names.empty())
            return false;
        name = names.front();
        names.pop_front();
        return !name.empty();
    }
    bool PrintItem(const CRecipe&) override { return true; }
    bool PreviewItem(const CRecipe&) override { return true; }
    void PreviewBrewSheet(const CRecipe&) override {}
    void NavigateBack() override { ++backs; }
    void ShowHelp(int) override {}
};

// The chooser answer "OK on the start record, given a name".
FakeDialogs::ChooseAnswer TakeStart(const std::string& name,
                                    std::function<void(CDbItem&)> change = {})
{
    // Captures by value, because the answer is called long after TakeStart has returned. The name
    // is set before the change runs, so the change can still override it.
    return [name, change](int, std::unique_ptr<CDbItem> start, double&) {
        start->SetName(name);
        if (change)
            change(*start);
        return start;
    };
}

// ---- fixtures ----

CHops* AddHop(CRecipe& r, const char* name, double oz, double minutes)
{
    auto* h = new CHops;
    h->SetName(name);
    h->m_amount = oz;
    h->m_alpha = 7;
    h->m_boilTime = minutes;
    // The recipe's list takes the hop; the returned pointer is for looking at it or changing it,
    // not for deleting.
    r.m_ingredients.Add(h);
    return h;
}

// The numbers carry more digits than the form shows: an efficiency of 72.345 appears with two
// decimals. If the editor wrote a displayed text back without a real edit, the record would change
// and the open-and-leave test would notice. The five ingredients are two grains, two hops and a
// yeast, a count other tests rely on.
std::unique_ptr<CRecipe> StoredRecipe()
{
    auto r = std::make_unique<CRecipe>();
    r->SetName("Pale Ale");
    r->m_brewType = BREW_ALL_GRAIN;
    r->m_batchSize = 640;  // 18.93 L, shown rounded
    r->m_boilVolume = 777.7;
    r->m_efficiency = 72.345;
    r->m_measuredOg = 1.0512345;
    r->m_primaryTemp = 66.66;
    // With the calculation off, the odd 777.7 stays as it is; with it on, the equipment would work
    // out the boil volume and replace it.
    r->GetEquipment().m_calcBoilVolume = 0;
    auto* g = new CGrain;
    g->SetName("Pale Malt");
    g->m_amount = 160.3;
    g->m_inventoryFlag = 0;
    r->m_ingredients.Add(g);
    auto* c = new CGrain;
    c->SetName("Crystal");
    c->m_amount = 12;
    c->m_color = 60;
    c->m_inventoryFlag = 0;
    r->m_ingredients.Add(c);
    // The 1.25 oz matter to the inventory test, where a stock of 10 oz must drop to 8.75.
    AddHop(*r, "Cascade", 1.25, 60);
    AddHop(*r, "Centennial", 0.5, 10);
    r->m_ingredients.Add(new CYeast);
    return r;
}

// BeerXML holds litres and kilograms, so converting leaves values that are not quite round:
// 20.8198 L is about 704 fl oz and 0.0567 kg about 2 oz. Such a recipe shows whether rounding in
// the boxes is mistaken for an edit.
std::unique_ptr<CRecipe> ImportedRecipe()
{
    CXmlNode node("RECIPE");
    node.AddChild("NAME", "Imported Stout");
    node.AddChild("TYPE", "All Grain");
    node.AddChild("BATCH_SIZE", "20.8198");
    node.AddChild("BOIL_SIZE", "24.6");
    node.AddChild("BOIL_TIME", "75");
    node.AddChild("EFFICIENCY", "68.5");
    node.AddChild("NOTES", "Roasty.\r\nSecond line.");
    CXmlNode* hops = node.AddChild("HOPS");
    CXmlNode* hop = hops->AddChild("HOP");
    hop->AddChild("NAME", "Fuggles");
    hop->AddChild("AMOUNT", "0.0567");
    hop->AddChild("ALPHA", "4.5");
    hop->AddChild("TIME", "60");
    CXmlNode* fermentables = node.AddChild("FERMENTABLES");
    CXmlNode* malt = fermentables->AddChild("FERMENTABLE");
    malt->AddChild("NAME", "Maris Otter");
    malt->AddChild("AMOUNT", "4.7627");
    auto r = std::make_unique<CRecipe>();
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    EXPECT_EQ(r->ReadXmlElement(&node), 1);
    return r;
}

// Puts a recipe into the fake document and opens an editor on it. Members are destroyed in reverse
// order, so the editor, which works on the document, dialogs and form, must stay declared after
// them.
struct Editor {
    // With stored false the editor gets a null stored record and treats the recipe as new,
    // although the fixture still puts it in the table as its owner.
    explicit Editor(std::unique_ptr<CRecipe> recipe, bool stored = true)
    {
        // The pointer is taken before release, since the unique_ptr is empty afterwards.
        CRecipe* record = recipe.get();
        doc.recipes.Add(recipe.release());
        editor = std::make_unique<CRecipeEditor>(doc, dialogs, nullptr, stored ? record : nullptr,
                                                 *record);
        // The events are connected before Open, so anything the form raises while it is being
        // filled reaches the editor as well.
        form.f.SetEvents(editor.get());
        editor->Open(&form);
        this->record = record;
    }
    // This is the editor's working copy. Typing changes it at once, while record stays as it was
    // until a save.
    CRecipe& R() { return editor->Recipe(); }
    // The pointer is borrowed, and the index holds only until the list is changed or sorted again.
    CDbItem* Row(int i) { return R().m_ingredients.GetAt(i); }

    FakeDocument doc;
    FakeDialogs dialogs;
    FakeRecipeForm form;
    std::unique_ptr<CRecipeEditor> editor;
    CRecipe* record = nullptr;
};

class RecipeEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts each test in US units, so a typed or expected number means the same whichever
        // test ran before.
        m_settings.UseDisplay(false);
        // Confirmation is on by default here, so a test that closes with changes must script the
        // question.
        GetOptions().m_confirmRecipeClose = 1;
    }
    SettingsScope m_settings;
};

// ---- opening and leaving ----

TEST_F(RecipeEditorTest, OpenAndLeaveWritesNothingAndAsksNothing)
{
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CRecipe>()> make;
    };
    const Case recipes[] = {
        {"stored", StoredRecipe},
        {"imported from BeerXML", ImportedRecipe},
        {"CR LF notes", [] {
             // Line ends and an empty line in the middle: if the notes box altered either on the
             // way back, the recipe would seem edited.
             auto r = StoredRecipe();
             *r->m_notes = "First line\r\nSecond line\r\n\r\nLast";
             return r;
         }},
    };
    // Both unit systems are needed because they round differently: 640 fl oz is exactly 5 gallons
    // but 18.927 litres.
    for (bool metric : {false, true}) {
        for (const Case& c : recipes) {
            SCOPED_TRACE(std::string(metric ? "metric, " : "US, ") + c.name);
            // Set before the editor is built, since opening writes the texts in the current
            // display units.
            m_settings.UseDisplay(metric);
            GetOptions().m_confirmRecipeClose = 1;
            ScriptedPrompts prompts;  // any question fails the test
            Editor e(c.make());
            auto before = std::unique_ptr<CDbItem>(e.record->Clone());
            // Leaving every box as it is rewrites nothing either.
            for (const auto& row : RecipeEditorFieldTable().Rows())
                e.form.f.Leave(row.spec.id);
            // Null means that nothing was saved. Confirmation is on, so a falsely detected change
            // would also show up as an unexpected question.
            EXPECT_EQ(e.editor->SaveOnClose(), nullptr);
            EXPECT_TRUE(e.doc.calls.empty());
            EXPECT_TRUE(e.record->IsEqual(before.get()));
        }
    }
}

// A typed change is written back (with the question); a record that left its table is added
// as a new recipe, once.
TEST_F(RecipeEditorTest, SaveOnCloseWritesChangesAndNeverLosesThem)
{
    {
        Editor e(StoredRecipe());
        e.form.f.TypeAndLeave(150, "Renamed Ale");
        ScriptedPrompts prompts;
        prompts.Expect("Save changes to recipe 'Renamed Ale'?", IDYES);
        // The stored record itself comes back, because Replace copied the new values into it.
        EXPECT_EQ(e.editor->SaveOnClose(), e.record);
        EXPECT_EQ(e.doc.calls, (std::vector<std::string>{"replace 209"}));
        EXPECT_EQ(e.record->GetName(), "Renamed Ale");
    }
    {
        Editor e(StoredRecipe());
        e.form.f.TypeAndLeave(150, "Kept Edits");
        // After this e.record is no longer used; the record returned below is the clone made by
        // Add.
        e.doc.recipes.RemoveAt(e.doc.recipes.IndexOf(e.record));  // deleted in the tree
        ScriptedPrompts prompts;
        prompts.Expect("Save changes to recipe 'Kept Edits'?", IDYES);
        CRecipe* added = e.editor->SaveOnClose();
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->GetName(), "Kept Edits");
        EXPECT_EQ(e.doc.calls, (std::vector<std::string>{"add 209"}));
        EXPECT_EQ(e.editor->SaveOnClose(), nullptr);  // the second close adds nothing
        EXPECT_EQ(e.doc.recipes.GetCount(), 1);
    }
    {
        // A new recipe counts as unsaved even without an edit, so the first close adds it, and
        // with confirmation off it does so without a question.
        Editor e(StoredRecipe(), false);  // a new recipe, left unchanged
        GetOptions().m_confirmRecipeClose = 0;
        ScriptedPrompts prompts;
        EXPECT_NE(e.editor->SaveOnClose(), nullptr);
        EXPECT_EQ(e.editor->SaveOnClose(), nullptr);
        EXPECT_EQ(e.doc.calls, (std::vector<std::string>{"add 209"}));
    }
}

// ---- live estimates ----

TEST_F(RecipeEditorTest, TypingTheBatchSizeUpdatesEstimatesMarksAndBoilVolume)
{
    auto recipe = StoredRecipe();
    // Switched on before the editor is built, so that its working copy has the setting from the
    // start.
    recipe->GetEquipment().m_calcBoilVolume = 1;
    Editor e(std::move(recipe));
    const std::string og = e.form.Label(kOg), ibu = e.form.Label(kBitterness),
                      color = e.form.Label(kColor);
    // A style whose OG range holds the 5 gallon batch but not a 10 gallon one.
    e.R().m_style.m_minOg = e.R().GetEstimatedOg() - 0.002;
    // The range is set on the working copy without any event, so the form does not know of it yet.
    // Doubling the batch with the same grain roughly halves the gravity points, far more than the
    // 0.002 allowed on either side.
    e.R().m_style.m_maxOg = e.R().GetEstimatedOg() + 0.002;
    // The same size as before, typed only to make the editor compare the estimates with the new
    // style range.
    e.form.f.Type(158, "5 gal");
    EXPECT_FALSE(e.form.f.At(kStyleOg).bold);
    e.form.f.Type(158, "10 gal");
    // 10 gallons are 1280 fl oz. The value arrives while typing, before the box is left.
    EXPECT_DOUBLE_EQ(e.R().m_batchSize, 1280);
    EXPECT_NE(e.form.Label(kOg), og);
    EXPECT_NE(e.form.Label(kBitterness), ibu);
    EXPECT_NE(e.form.Label(kColor), color);
    // Bold marks a value outside the style's range, on the range and on its caption alike.
    EXPECT_TRUE(e.form.f.At(kStyleOg).bold);
    EXPECT_TRUE(e.form.f.At(kOgCaption).bold);
    // The equipment sets the boil volume from the batch and the boil time.
    const double boil = e.R().m_boilVolume;
    EXPECT_DOUBLE_EQ(boil, e.R().GetEquipment().GetBoilVolumeFor(e.R().m_boilTime));
    // The box shows the volume in the user's batch unit with that unit's decimals, so the expected
    // text is built the same way and not written out as a number.
    EXPECT_EQ(e.form.GetText(304), FormatNumber(ConvertVolume(boil, UNIT_FLOZ, GetOptions().m_batchVolumeUnit), true,
                                                UnitDecimals(GetOptions().m_batchVolumeUnit)));
    // A calculated volume must not be typed over, so its box is disabled.
    EXPECT_FALSE(e.form.f.At(304).enabled);
    // A longer boil loses more water, so the calculated starting volume has to grow.
    e.form.f.Type(156, "90");
    EXPECT_GT(e.R().m_boilVolume, boil);
    e.form.f.Type(158, "5 gal");
    EXPECT_FALSE(e.form.f.At(kStyleOg).bold);
}

// The cases run in one editor, in order, so the checks after the loop see what the last case for
// each box left behind.
TEST_F(RecipeEditorTest, LeavingRewritesWithTheExchangeDecimals)
{
    Editor e(StoredRecipe());
    struct Case {
        int id;
        const char* typed;
        const char* shown;
    };
    // Box 283 is limited to 0 through 50, so 75 becomes 50.0 and -3 becomes 0.0. The others are
    // only rounded for display: 59.6 shows as 60, and 2.45 as 2.5.
    const Case cases[] = {{268, "72.456", "72.46"}, {283, "75", "50.0"}, {283, "-3", "0.0"},
                          {156, "59.6", "60"},      {270, "2.45", "2.5"}};
    for (const Case& c : cases) {
        e.form.f.TypeAndLeave(c.id, c.typed);
        EXPECT_EQ(e.form.GetText(c.id), c.shown) << c.id;
    }
    // Rounding touches the text only: the box shows 72.46 but the recipe keeps 72.456. A limit
    // does reach the recipe, so the rating ends at 0.
    EXPECT_DOUBLE_EQ(e.R().m_efficiency, 72.456);
    EXPECT_DOUBLE_EQ(e.R().m_rating, 0);
}

TEST_F(RecipeEditorTest, UnlockingReappliesTheRules)
{
    auto recipe = StoredRecipe();
    // Extract and a single stage each disable controls by themselves. Unlocking by simply enabling
    // everything would wrongly open the mash and secondary controls.
    recipe->m_brewType = BREW_EXTRACT;
    recipe->m_fermentationStages = STAGES_SINGLE;
    Editor e(std::move(recipe));
    EXPECT_FALSE(e.form.f.At(kMashGroup).enabled);
    e.form.f.Click(kLock);
    for (int id : {158, 286, 150})
        EXPECT_FALSE(e.form.f.At(id).enabled) << id;
    // The lock box has to stay usable, or the recipe could not be unlocked.
    EXPECT_TRUE(e.form.f.At(kLock).enabled);
    // Command 510 depends on two things: the recipe being unlocked and, as shown at the end of the
    // test, the Scale dialog being there.
    EXPECT_FALSE(e.editor->IsCommandEnabled(510));
    e.form.f.Click(kLock);
    EXPECT_TRUE(e.form.f.At(158).enabled);
    EXPECT_FALSE(e.form.f.At(kMashGroup).enabled);      // still Extract
    EXPECT_FALSE(e.form.f.At(kEfficiency).enabled);
    EXPECT_FALSE(e.form.f.At(kSecondaryDays).enabled);  // still one stage
    EXPECT_TRUE(e.editor->IsCommandEnabled(510));
    // Changed while the editor is open, which shows that the command state is worked out on each
    // query and not kept from Open.
    e.dialogs.missingScale = true;
    EXPECT_FALSE(e.editor->IsCommandEnabled(510));
}

// ---- commands ----

TEST_F(RecipeEditorTest, AddHopStartsAtOneOunceAndTheTypedBoilTime)
{
    Editor e(StoredRecipe());
    // Typed but not left: the chooser's start record must already use the 45 minutes.
    e.form.f.Type(156, "45");
    double startAmount = 0, startTime = 0;
    // The locals are captured by reference, which works because the answer runs inside the click
    // below, while they still exist.
    e.dialogs.choices.push_back(TakeStart("Saaz", [&](CDbItem& item) {
        startAmount = static_cast<CHops&>(item).m_amount;
        startTime = static_cast<CHops&>(item).m_boilTime;
    }));
    const int before = e.R().m_ingredients.GetCount();
    e.form.f.Click(286);
    EXPECT_EQ(e.dialogs.choosers, std::vector<int>{228});
    EXPECT_DOUBLE_EQ(startAmount, 1.0);
    EXPECT_DOUBLE_EQ(startTime, 45);
    EXPECT_EQ(e.R().m_ingredients.GetCount(), before + 1);
    // Cancel adds nothing.
    e.dialogs.choices.push_back([](int, std::unique_ptr<CDbItem>, double&) { return nullptr; });
    e.form.f.Click(286);
    EXPECT_EQ(e.R().m_ingredients.GetCount(), before + 1);
}

// Follows records by pointer and not by row, because deleting and sorting shift the rows.
TEST_F(RecipeEditorTest, DeleteAndReplaceKeepTheSelectionOnRecords)
{
    Editor e(StoredRecipe());
    ASSERT_EQ(e.R().m_ingredients.GetCount(), 5);
    CDbItem* keep1 = e.Row(1);
    CDbItem* keep3 = e.Row(3);
    CDbItem* keep4 = e.Row(4);
    // Two rows with a gap: deleting row 0 first moves the old row 3 into place 2, so going on by
    // the old index would remove the wrong ingredient.
    e.form.selected = {0, 2};
    e.form.f.PickRow(247, 0);
    e.form.f.Click(291);
    ASSERT_EQ(e.R().m_ingredients.GetCount(), 3);
    for (CDbItem* kept : {keep1, keep3, keep4})
        EXPECT_GE(e.R().m_ingredients.IndexOf(kept), 0);
    // The selection is emptied after a delete; old row numbers would otherwise point at the
    // survivors and the next click would delete them.
    EXPECT_TRUE(e.form.selected.empty());
    e.form.f.Click(291);  // nothing selected: nothing happens
    EXPECT_EQ(e.R().m_ingredients.GetCount(), 3);

    // Replacing a mash hop keeps its use, amount and time; the selection moves to the new one.
    CHops* mashHop = nullptr;
    // The loop keeps the last hop it meets; either would do.
    for (CDbItem* item : e.R().m_ingredients.Items())
        if (auto* h = dynamic_cast<CHops*>(item))
            mashHop = h;
    ASSERT_NE(mashHop, nullptr);
    mashHop->SetUseCode(HOP_USE_MASH);
    mashHop->m_amount = 0.75;
    mashHop->m_boilTime = 30;
    e.editor->SelectIngredients({mashHop});
    // TakeStart changes only the name, so the use, amount and time checked below have to be
    // carried over by the editor.
    e.dialogs.choices.push_back(TakeStart("Hallertau"));
    e.form.f.Click(913);
    const auto selected = e.editor->SelectedIngredients();
    ASSERT_EQ(selected.size(), 1u);
    auto* replaced = dynamic_cast<CHops*>(selected[0]);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(ReadCharArray(replaced->m_name), "Hallertau");
    EXPECT_EQ(replaced->GetUseCode(), HOP_USE_MASH);
    EXPECT_DOUBLE_EQ(replaced->m_amount, 0.75);
    EXPECT_DOUBLE_EQ(replaced->m_boilTime, 30);
    EXPECT_EQ(e.R().m_ingredients.GetCount(), 3);
    // The selected row is compared with the new hop's actual index, as its place in the list may
    // differ from that of the hop it replaced.
    EXPECT_EQ(e.form.selected, std::vector<int>{e.R().m_ingredients.IndexOf(replaced)});
}

// Mineral amounts in a profile belong to the profile's volume and are scaled to the water used.
// With 1280 fl oz of a 640 fl oz profile the factor is 2, so 0.2 oz of gypsum becomes 0.4 oz,
// about 11.3 g.
TEST_F(RecipeEditorTest, WaterProfileWithAgents)
{
    struct Case {
        const char* name;
        double profileVolume;  // the chooser's chosen volume
        int answer;
        int agents;
        double factor;
    };
    const Case cases[] = {
        {"Yes, 5 gal profile for 10 gal", 640, IDYES, 2, 2.0},
        {"No", 640, IDNO, 0, 0},
        // No volume of its own: the new profile's default amount is the reference.
        {"Yes, profile volume 0", 0, IDYES, 2, 1280 / CWater().m_amount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e(StoredRecipe());
        e.dialogs.choices.push_back([&](int, std::unique_ptr<CDbItem> start, double& volume) {
            auto* w = static_cast<CWater*>(start.get());
            w->SetName("Burton");
            // This is the water going into the recipe. The volume the minerals were given for
            // travels separately, through the volume reference.
            w->m_amount = 1280;
            w->m_gypsum = 0.2;
            w->m_chalk = 0.1;
            volume = c.profileVolume;
            return start;
        });
        const int before = e.R().m_ingredients.GetCount();
        ScriptedPrompts prompts;
        prompts.Expect("This water profile has mineral additions - add those now?", c.answer);
        e.editor->AddWater();
        // The water counts as one ingredient even when the answer is No; Yes adds one agent for
        // each of the two minerals set above.
        EXPECT_EQ(e.R().m_ingredients.GetCount(), before + 1 + c.agents);
        std::vector<CMisc*> agents;
        for (CDbItem* item : e.R().m_ingredients.Items())
            if (auto* m = dynamic_cast<CMisc*>(item))
                agents.push_back(m);
        ASSERT_EQ(int(agents.size()), c.agents);
        if (c.agents) {
            // Found after the sort by amount: check by name.
            for (CMisc* m : agents) {
                const std::string name = ReadCharArray(m->m_name);
                const double oz = name == "Chalk" ? 0.1 : 0.2;
                EXPECT_NEAR(m->m_amount, ConvertWeight(oz * c.factor, UNIT_OZ, UNIT_GM), 1e-9) << name;
                EXPECT_EQ(m->m_amountUnit, CMisc::AU_GM);
                // The misc table is empty in this test, so the agents are built from scratch with
                // type 6. The next test has a stored agent, whose type 4 is kept.
                EXPECT_EQ(m->m_miscType, 6);
                EXPECT_DOUBLE_EQ(m->m_batchSize, e.R().m_batchSize);
            }
        }
    }
}

// A stored agent is cloned with its amount in grams, whatever unit it had, for this batch.
TEST_F(RecipeEditorTest, WaterAgentFromTheMiscTableTakesGrams)
{
    Editor e(StoredRecipe());
    auto* stored = new CMisc;
    stored->SetName("Gypsum (Calcium Sulfate)");
    stored->m_amountUnit = CMisc::AU_TSP;
    stored->m_amount = 3;
    // The unit, amount, batch size and type all differ from what a new agent would get, so the
    // checks can tell which values came from the stored record and which were replaced.
    stored->m_batchSize = 99;
    stored->m_miscType = 4;
    e.doc.misc.Add(stored);
    e.editor->AddWaterAgent(0.5, "Gypsum (Calcium Sulfate)");
    // Looks at the last row, so it relies on AddWaterAgent putting the new agent at the end.
    CMisc* added = dynamic_cast<CMisc*>(e.Row(e.R().m_ingredients.GetCount() - 1));
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, stored);
    EXPECT_EQ(added->m_miscType, 4);  // the stored record's own values
    EXPECT_EQ(added->m_amountUnit, CMisc::AU_GM);
    // Half an ounce is about 14.17 g; the stored 3 teaspoons play no part in it.
    EXPECT_NEAR(added->m_amount, ConvertWeight(0.5, UNIT_OZ, UNIT_GM), 1e-12);
    EXPECT_DOUBLE_EQ(added->m_batchSize, e.R().m_batchSize);
    EXPECT_EQ(stored->m_amount, 3);
}

// Merge copies a recipe ingredient into its table: it refuses more than one selected row, adds
// when the name is new and asks before replacing a record of the same name.
TEST_F(RecipeEditorTest, MergeIntoTheIngredientTables)
{
    Editor e(StoredRecipe());
    CHops* hop = nullptr;
    for (CDbItem* item : e.R().m_ingredients.Items())
        if (auto* h = dynamic_cast<CHops*>(item); h && ReadCharArray(h->m_name) == "Cascade")
            hop = h;
    ASSERT_NE(hop, nullptr);
    {
        ScriptedPrompts prompts;
        prompts.Expect("Only one item may be selected to merge at a time.");
        e.form.selected = {0, 1};
        e.form.f.PickRow(247, 0);
        e.form.f.Click(718);
        EXPECT_TRUE(e.doc.calls.empty());
    }
    e.editor->SelectIngredients({hop});
    e.form.f.Click(718);  // no match: added
    ASSERT_EQ(e.doc.calls, std::vector<std::string>{"add 204"});
    auto* storedHop = dynamic_cast<CHops*>(e.doc.hops.GetAt(0));
    ASSERT_NE(storedHop, nullptr);
    // The table's copy drops what belongs to this recipe alone: the amount becomes 0 and the time
    // -1.
    EXPECT_DOUBLE_EQ(storedHop->m_amount, 0);
    EXPECT_DOUBLE_EQ(storedHop->m_boilTime, -1);
    EXPECT_DOUBLE_EQ(hop->m_amount, 1.25);  // the recipe's own stays
    // The hop added above now matches by name, so both clicks ask. Only the Yes may write, which
    // is why the log gains a single entry.
    for (int answer : {IDNO, IDYES}) {
        ScriptedPrompts prompts;
        prompts.Expect("You already have an item with the same name -- Shall I overwrite that item?", answer);
        e.form.f.Click(718);
    }
    EXPECT_EQ(e.doc.calls, (std::vector<std::string>{"add 204", "replace 204"}));
}

// Save As works from the edited copy: the unsaved brewer goes into the new recipe, and the editor
// then goes back without saving into the original.
TEST_F(RecipeEditorTest, SaveAsAddsACopyAndLeavesTheRecordAlone)
{
    Editor e(StoredRecipe());
    e.form.f.TypeAndLeave(260, "Another Brewer");
    e.dialogs.names.push_back("");  // Cancel: nothing
    e.form.f.Click(kSaveAs);
    EXPECT_TRUE(e.doc.calls.empty());
    e.dialogs.names.push_back("Pale Ale II");
    e.form.f.Click(kSaveAs);
    EXPECT_EQ(e.doc.calls, std::vector<std::string>{"add 209"});
    EXPECT_EQ(e.dialogs.backs, 1);
    // The original stays at row 0, so the copy is at row 1.
    auto* copy = dynamic_cast<CRecipe*>(e.doc.recipes.GetAt(1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), "Pale Ale II");
    EXPECT_EQ(ReadCharArray(copy->m_brewer), "Another Brewer");
    EXPECT_EQ(e.editor->SaveOnClose(), nullptr);  // discarded after Save As
    EXPECT_EQ(e.record->GetName(), "Pale Ale");
}

// Mash steps move and go without the step folder losing or freeing the wrong record.
TEST_F(RecipeEditorTest, MashStepsMoveAndDelete)
{
    auto recipe = StoredRecipe();
    for (const char* name : {"Protein", "Saccharification", "Mash Out"}) {
        auto* step = new CMashStep;
        step->SetName(name);
        recipe->m_mash.AddStep(step);
    }
    Editor e(std::move(recipe));
    // The steps are read from the working copy, since the stored record does not change while the
    // editor is open.
    CMashProfile& mash = e.R().m_mash;
    auto names = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < mash.GetStepCount(); ++i)
            out.push_back(ReadCharArray(mash.GetStep(i)->m_name));
        return out;
    };
    e.form.f.PickRow(555, 0);
    e.form.f.Click(497);  // Up on the first: nothing
    EXPECT_EQ(names(), (std::vector<std::string>{"Protein", "Saccharification", "Mash Out"}));
    e.form.f.Click(498);
    EXPECT_EQ(names(), (std::vector<std::string>{"Saccharification", "Protein", "Mash Out"}));
    // The selection follows the moved step, so repeated clicks keep moving the same one.
    EXPECT_EQ(e.form.GetListSelection(555), 1);
    e.form.f.PickRow(555, 2);
    e.form.f.Click(498);  // Down on the last: nothing
    e.form.f.Click(566);
    EXPECT_EQ(names(), (std::vector<std::string>{"Saccharification", "Protein"}));
    EXPECT_EQ(e.form.GetListSelection(555), 1);  // the row before the deleted one
    // The visible rows have to shrink along with the step list, or a later pick would refer to a
    // step that is gone.
    EXPECT_EQ(e.form.f.At(555).rows.size(), 2u);
}

// Add and edit open the Mash Step dialog with the mash context (the grain weight, the water
// before the step, its start temperature and the tun); Cancel changes nothing.
TEST_F(RecipeEditorTest, MashStepsAreAddedAndEditedThroughTheStepDialog)
{
    auto recipe = StoredRecipe();
    const double waters[] = {384, 96};
    const double temps[] = {122, 154};
    for (int i = 0; i < 2; ++i) {
        auto* step = new CMashStep;
        step->SetName(i == 0 ? "Protein" : "Saccharification");
        step->m_infusionAmount = waters[i];
        step->m_stepTemp = temps[i];
        recipe->m_mash.AddStep(step);
    }
    Editor e(std::move(recipe));
    CMashProfile& mash = e.R().m_mash;
    // Without grain the scaled water would be zero and the check below would prove nothing.
    ASSERT_GT(mash.m_grainWeight, 0);
    // Opening scaled the water to the recipe's grain.
    const double w0 = mash.GetStep(0)->m_infusionAmount, w1 = mash.GetStep(1)->m_infusionAmount;
    // The 480 fl oz entered above stand for 160 oz of grain. At 172.3 oz they become 516.9 fl oz,
    // shared between the steps in the same proportion.
    ASSERT_NEAR(w0 + w1, 480 * mash.m_grainWeight / 160, 1e-9);

    // The script renames the step and then cancels, so the edit must be thrown away with it.
    e.dialogs.mashStep = [](CMashStep& step) {
        step.SetName("Never");
        return false;
    };
    e.form.f.Click(565);
    EXPECT_EQ(mash.GetStepCount(), 2) << "Cancel adds nothing";

    e.dialogs.mashStep = [](CMashStep& step) {
        EXPECT_EQ(step.m_stepType, CMashStep::STEP_INFUSION);
        step.SetName("Mash Out");
        step.m_infusionAmount = 64;
        step.m_stepTemp = 168;
        return true;
    };
    e.form.f.Click(565);
    ASSERT_EQ(e.dialogs.stepContexts.size(), 2u);
    // Index 1, because the cancelled dialog left entry 0. The reference points into the vector and
    // may dangle once another dialog adds a context, so it is not used after the double click
    // below.
    const CMashStepContext& add = e.dialogs.stepContexts[1];
    EXPECT_EQ(add.grainWeight, mash.m_grainWeight);
    // A step added at the end starts with the water of both earlier steps and at the temperature
    // of the last one, 154.
    EXPECT_EQ(add.waterInMash, w0 + w1);
    EXPECT_EQ(add.startTemp, 154);
    EXPECT_EQ(add.tunTemp, mash.m_tunTemp);
    EXPECT_EQ(add.tunVolume, mash.m_tunVolume);
    EXPECT_EQ(add.tunSpecificHeat, mash.m_tunSpecificHeat);
    ASSERT_EQ(mash.GetStepCount(), 3);
    EXPECT_EQ(ReadCharArray(mash.GetStep(2)->m_name), "Mash Out");
    EXPECT_EQ(mash.GetStep(2)->m_startVolume, w0 + w1) << "the steps were recomputed";
    EXPECT_EQ(e.form.GetListSelection(555), 2);
    EXPECT_EQ(e.form.f.At(555).rows.size(), 3u);

    // A double click on the second step: its context is the mash before it.
    e.dialogs.mashStep = [](CMashStep& step) {
        EXPECT_EQ(ReadCharArray(step.m_name), "Saccharification");
        step.m_stepTemp = 156;
        return true;
    };
    e.editor->OnListActivated(555, 1);
    ASSERT_EQ(e.dialogs.stepContexts.size(), 3u);
    const CMashStepContext& edit = e.dialogs.stepContexts[2];
    EXPECT_EQ(edit.grainWeight, mash.m_grainWeight);
    // When the second step is edited only the first one lies before it, so its water and its 122
    // degrees are the start, not the totals of the whole mash.
    EXPECT_EQ(edit.waterInMash, w0);
    EXPECT_EQ(edit.startTemp, 122);
    EXPECT_EQ(mash.GetStep(1)->m_stepTemp, 156);
    EXPECT_EQ(e.form.GetListSelection(555), 1);

    // Delete the first: the first row is selected again.
    e.form.f.PickRow(555, 0);
    e.form.f.Click(566);
    ASSERT_EQ(mash.GetStepCount(), 2);
    EXPECT_EQ(ReadCharArray(mash.GetStep(0)->m_name), "Saccharification");
    EXPECT_EQ(e.form.GetListSelection(555), 0);
    // The former second step is now first, so its start volume must be recomputed from w0 down to
    // nothing.
    EXPECT_EQ(mash.GetStep(0)->m_startVolume, 0);
}

// Remove From Inventory through the real document, the editor closed, then undone: the undo
// action must not reach the editor's working copy (ASan watches).
TEST_F(RecipeEditorTest, RemoveFromInventoryOutlivesTheEditor)
{
    GetOptions().m_hopUnit = UNIT_OZ;
    CMaltquillDoc doc;
    auto* stock = new CHops;
    stock->SetName("Cascade");
    stock->m_amount = 10;
    doc.m_hopsTable.Add(stock);
    // The document's table takes the recipe over; record remains as a plain pointer for the
    // editor.
    auto* record = StoredRecipe().release();
    doc.m_recipeTable.Add(record);
    CDocRecipeDocument document(doc);
    FakeDialogs dialogs;
    FakeRecipeForm form;
    {
        // The inner block ends the editor's life before the undo below, so an undo action still
        // pointing into the editor would touch freed memory.
        CRecipeEditor editor(document, dialogs, nullptr, record, *record);
        form.f.SetEvents(&editor);
        editor.Open(&form);
        editor.RemoveFromInventory();
        // The recipe's 1.25 oz of Cascade come off the stock of the same name: 10 - 1.25 = 8.75.
        EXPECT_DOUBLE_EQ(stock->m_amount, 8.75);
        // The form outlives the editor, so its event target is cleared first.
        form.f.SetEvents(nullptr);
    }
    doc.OnEditUndo();
    EXPECT_DOUBLE_EQ(stock->m_amount, 10);
    // Redo has to take off the same 1.25 oz again, so the action must hold its own data for both
    // directions.
    doc.OnEditRedo();
    EXPECT_DOUBLE_EQ(stock->m_amount, 8.75);
}

}  // namespace
