// The recipe adjustment dialogs' models on a fake form: the Scale Recipe checks and its boil
// volume rules, the colour range shown and accepted, Efficiency Details while typing and on
// Cancel, and the conversion page's enabling, base fermentable and checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "model/ItemFilter.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "support/FakeForm.h"
#include "support/ScriptedPrompts.h"
#include "model/EditorRegistry.h"
#include "tools/RecipeAdjustDialogs.h"
#include "tools/RecipeDialogHost.h"

namespace {

// Plays dialog sessions against the models with no window open: a recipe goes into a model, Open
// ties the model to a fake form, and typing or clicking there reaches the model as events. Results
// are read back from control texts, the model, the recipe, or Validate, whose DialogCheck says
// accept, ask or refuse and names the control to focus. FakeHost supplies what a chooser or editor
// would return. The options, the default fermentables and the chooser hook belong to the whole
// process, so tests that change them put them back. Volumes are held in fluid ounces, 128 to the
// gallon.
struct UnitsScope {
    // Member initialisers run before the constructor body, so these three hold the settings that
    // were in force before the body replaces them. Another unit setting that a test comes to
    // depend on needs the same three steps: saved here, set in the constructor, restored in the
    // destructor.
    int volume = GetOptions().m_batchVolumeUnit;
    int gravity = GetOptions().m_gravityUnit;
    int color = GetOptions().m_colorUnit;
    UnitsScope()
    {
        GetOptions().m_batchVolumeUnit = UNIT_GAL;
        GetOptions().m_gravityUnit = UNIT_SG;
        GetOptions().m_colorUnit = UNIT_SRM;
    }
    ~UnitsScope()
    {
        GetOptions().m_batchVolumeUnit = volume;
        GetOptions().m_gravityUnit = gravity;
        GetOptions().m_colorUnit = color;
    }
};

// The common starting point for the tests: 640 ounces show as 5.00 gallons and 768 as 6.00. The
// colour test relies on the single malt being pale, since that is what makes PreCheck refuse.
std::unique_ptr<CRecipe> MakeRecipe(int brewType = BREW_ALL_GRAIN)
{
    auto r = std::make_unique<CRecipe>();
    r->m_brewType = brewType;
    r->m_batchSize = 640;
    r->m_boilVolume = 768;
    r->m_efficiency = 75;
    // Zero leaves the boil volume to the user, so tests can type into control 304. The test of the
    // fixed boil volume sets this to 1 to get the other mode.
    r->GetEquipment().m_calcBoilVolume = 0;
    r->GetEquipment().SetName("Cooler & Kettle");
    auto* g = new CGrain;
    g->SetName("Pale Malt (2 Row) US");
    g->m_amount = 160;
    g->m_yield = 79;
    g->m_color = 2;
    g->m_inventoryFlag = 0;
    r->m_ingredients.Add(g);
    return r;
}

// A host whose chooser and editors hand back what the test put in.
struct FakeHost : IRecipeDialogHost {
    CEquipment equipment;
    CGrain grain;
    // False plays a cancelled chooser or editor: the methods then return false and leave the
    // caller's record as it was.
    bool answer = true;
    int lastFilter = 0;
    bool ChooseEquipment(CEquipment& chosen) override
    {
        if (answer)
            chosen.CopyFrom(&equipment);
        return answer;
    }
    bool EditEquipment(CEquipment& profile) override
    {
        if (answer)
            profile.CopyFrom(&equipment);
        return answer;
    }
    bool ChooseFermentable(int filterKind, CGrain& chosen) override
    {
        // Noted before the answer is looked at, so a cancelled choice still shows which filter the
        // model asked for.
        lastFilter = filterKind;
        if (answer)
            chosen.CopyFrom(&grain);
        return answer;
    }
    bool EditFermentable(CGrain& fermentable) override
    {
        if (answer)
            fermentable.CopyFrom(&grain);
        return answer;
    }
};

// Opens any of the models the same way. The order counts: the controls exist before anything
// refers to them, the form knows where to send its events, and the model has its form before Load
// fills it.
template <class Model>
void Open(Model& model, FakeForm& form, std::initializer_list<int> ids)
{
    form.AddControls(ids);
    form.SetEvents(&model);
    model.Attach(&form);
    model.Load();
}

// A control that a scale test reads, types into or clicks has to be listed here. 158 is the batch
// volume, 304 the boil volume, 742 the efficiency, 664 the equipment name, 663 the box that fixes
// the boil volume, 665 the choose button and 666 the edit button.
const std::initializer_list<int> kScaleIds = {664, 158, 159, 304, 305, 314, 742, 743, 744, 508,
                                              509, 511, 512, 268, 569, 570, 663, 665, 666};

}  // namespace

// ---- Scale Recipe ----

TEST(ScaleRecipeModel, QuestionTableOverBoilVolumes)
{
    UnitsScope units;
    struct Case {
        const char* batch;
        const char* boil;
        const char* efficiency;
        DialogCheck::Kind kind;
        int focus;
    };
    // With a batch of 5 gallons, a boil of 10 (twice the batch) and one of 1 (a fifth of it) still
    // pass, while 10.1 and 0.99 raise the question. Zero volumes are refused outright, and
    // efficiency must be above 0 and at most 100. A refusal names the control to correct; a
    // question names none, hence focus 0.
    const Case cases[] = {
        {"5", "10", "75", DialogCheck::kOk, 0},
        {"5", "10.1", "75", DialogCheck::kAsk, 0},
        {"5", "1", "75", DialogCheck::kOk, 0},
        {"5", "0.99", "75", DialogCheck::kAsk, 0},
        {"5", "0", "75", DialogCheck::kRefuse, 304},
        {"0", "6", "75", DialogCheck::kRefuse, 158},
        {"5", "6", "0", DialogCheck::kRefuse, 742},
        {"5", "6", "100.5", DialogCheck::kRefuse, 742},
        {"5", "6", "100", DialogCheck::kOk, 0},
        {"20 l", "6", "75", DialogCheck::kOk, 0},  // a unit word: 5.28 gallons
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.batch) + " / " + c.boil + " at " + c.efficiency);
        // A new recipe, model and form for each row, so nothing typed for one row carries over to
        // the next.
        auto r = MakeRecipe();
        // No host is needed, as no row clicks the choose or edit button.
        CScaleRecipeModel model(*r, nullptr);
        FakeForm form;
        Open(model, form, kScaleIds);
        EXPECT_EQ(form.At(158).text, "5.00");
        EXPECT_EQ(form.At(159).label, "gal");
        EXPECT_EQ(form.At(664).label, "Cooler & Kettle");
        form.TypeAndLeave(158, c.batch);
        form.TypeAndLeave(304, c.boil);
        form.TypeAndLeave(742, c.efficiency);
        const DialogCheck check = model.Validate();
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.focusId, c.focus);
    }
}

// Follows a check through ConfirmDialogCheck: Yes to a question lets the dialog close, No keeps it
// open, and a refusal keeps it open and moves the focus to the control at fault.
TEST(ScaleRecipeModel, AnswersAndRefusalsDecideWhetherTheDialogCloses)
{
    UnitsScope units;
    auto r = MakeRecipe();
    CScaleRecipeModel model(*r, nullptr);
    FakeForm form;
    Open(model, form, kScaleIds);
    form.TypeAndLeave(304, "10.1");
    {
        ScriptedPrompts prompts;
        // Each expected prompt is scripted just before the call that raises it. The same unchanged
        // entry is checked twice, so only the answer can make the two results differ.
        prompts.Expect("does not seem to match the overall batch volume", IDNO);
        EXPECT_FALSE(ConfirmDialogCheck(model.Validate(), form));
        prompts.Expect("does not seem to match the overall batch volume", IDYES);
        EXPECT_TRUE(ConfirmDialogCheck(model.Validate(), form));
    }
    // The questioned value is kept as typed, in ounces: 10.1 gallons are 1292.8.
    EXPECT_DOUBLE_EQ(model.boil, 10.1 * 128);
    // The boil volume is still 10.1 here, yet the one scripted prompt is the refusal: a batch of
    // zero is refused without the question about matching volumes being asked first.
    form.TypeAndLeave(158, "0");
    ScriptedPrompts prompts;
    prompts.Expect("batch volume must be greater than zero");
    EXPECT_FALSE(ConfirmDialogCheck(model.Validate(), form));
    EXPECT_EQ(form.Focused(), 158);
}

TEST(ScaleRecipeModel, FixedBoilVolumeFollowsEveryKeystrokeOfTheBatch)
{
    UnitsScope units;
    auto r = MakeRecipe();
    // Turns on the mode where the boil volume is worked out from the batch, which is why the box
    // 663 starts checked and the boil volume, its caption and its unit start disabled.
    r->GetEquipment().m_calcBoilVolume = 1;
    CScaleRecipeModel model(*r, nullptr);
    FakeForm form;
    Open(model, form, kScaleIds);
    EXPECT_TRUE(form.At(663).check);
    EXPECT_FALSE(form.At(304).enabled);
    EXPECT_FALSE(form.At(314).enabled);
    EXPECT_FALSE(form.At(305).enabled);
    for (const char* typed : {"1", "10", "10.5"}) {
        // Type does not leave the control, unlike TypeAndLeave, so the boil volume has to be
        // refreshed by the keystroke itself.
        form.Type(158, typed);
        CEquipment expected;
        expected.CopyFrom(&r->GetEquipment());
        // The expected text comes from the equipment's own formula on a copy with only the batch
        // replaced. For "10.5" the copy gets 1344 ounces, and the resulting boil volume is divided
        // by 128 again for display.
        expected.m_batchSize = ParseNumber(typed) * 128;
        EXPECT_EQ(form.At(304).text, FormatNumber(expected.GetBoilVolumeFor(expected.m_boilTime) / 128, true, 2))
            << typed;
    }
    // Unchecked: the boil volume is the user's again.
    form.Click(663);
    EXPECT_TRUE(form.At(304).enabled);
    form.TypeAndLeave(158, "5");
    // Taken after the batch of 5 has been entered, so the comparison below shows that typing 7
    // leaves the boil volume alone once the box is unchecked.
    const std::string boilText = form.At(304).text;
    form.Type(158, "7");
    EXPECT_EQ(form.At(304).text, boilText);
}

TEST(ScaleRecipeModel, ChoosingEquipmentTakesItsVolumesAndExtractHidesEfficiency)
{
    UnitsScope units;
    FakeHost host;
    host.equipment.SetName("Ten Gallon");
    // 1280 ounces are the 10.00 gallons and 1536 the 12.00 gallons expected on the form after the
    // choice.
    host.equipment.m_batchSize = 1280;
    host.equipment.m_boilVolume = 1536;
    host.equipment.m_calcBoilVolume = 0;
    auto r = MakeRecipe(BREW_EXTRACT);
    CScaleRecipeModel model(*r, &host);
    FakeForm form;
    Open(model, form, kScaleIds);
    for (int id : CScaleRecipeModel::kEfficiencyControls)
        EXPECT_FALSE(form.At(id).shown) << id;
    form.Click(665);
    EXPECT_EQ(form.At(664).label, "Ten Gallon");
    EXPECT_EQ(form.At(158).text, "10.00");
    EXPECT_EQ(form.At(304).text, "12.00");
    // An Extract recipe has no efficiency to check.
    form.TypeAndLeave(742, "0");
    // The same "0" is refused for the all grain recipe in the table of questions above; here the
    // efficiency controls are hidden and the entry is not checked.
    EXPECT_EQ(model.Validate().kind, DialogCheck::kOk);
    EXPECT_EQ(model.batch, 1280);
    EXPECT_EQ(model.equipment.GetName(), "Ten Gallon");
}

// ---- Adjust Color ----

TEST(AdjustColorModel, NarrowedRangeShownAndTheFullRangeAccepted)
{
    UnitsScope units;
    auto r = MakeRecipe();
    // Shown in the colour unit with its decimals (one for SRM).
    struct Case {
        double min, max;
        double shownMin, shownMax;
        const char* minText;
        const char* maxText;
    };
    // Each end moves inward by 0.05, half of the last decimal shown: 3.0 to 20.0 becomes 3.05 to
    // 19.95. For 4.0 to 4.08 the upper end would come to 4.03, below the lower end of 4.05, so
    // both are expected at 4.05. The texts then round to one decimal, giving "4.1" twice.
    const Case shown[] = {{4.0, 4.08, 4.05, 4.05, "4.1", "4.1"},
                          {3.0, 20.0, 3.05, 19.95, "3.1", "20.0"}};
    for (const Case& c : shown) {
        CAdjustColorModel model(*r, 1, c.min, c.max);
        FakeForm form;
        Open(model, form, {861, 862, 238, 237, 783, 784, 311, 216, 669});
        // A tolerance is needed because adding or subtracting 0.05 in binary floating point need
        // not give exactly the decimal written in the table.
        EXPECT_NEAR(model.shownMin, c.shownMin, 1e-12);
        EXPECT_NEAR(model.shownMax, c.shownMax, 1e-12);
        EXPECT_EQ(form.At(238).text, c.minText);
        EXPECT_EQ(form.At(237).text, c.maxText);
        EXPECT_EQ(form.At(669).label, "SRM");
    }
    struct Typed {
        const char* text;
        DialogCheck::Kind kind;
    };
    // Validate goes by the full range, not the narrowed one on the form, so 4.0 and 4.08 pass
    // although both ends show as 4.1. An entry may carry its own unit: 7.9 EBC is about 4.01 SRM
    // at the usual factor of 1.97.
    const Typed typed[] = {{"4.0", DialogCheck::kOk},     {"4.08", DialogCheck::kOk},
                           {"4.05", DialogCheck::kOk},    {"3.99", DialogCheck::kRefuse},
                           {"4.09", DialogCheck::kRefuse}, {"7.9 ebc", DialogCheck::kOk}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.text);
        CAdjustColorModel model(*r, 1, 4.0, 4.08);
        FakeForm form;
        Open(model, form, {861, 238, 237, 311, 216});
        form.Type(216, t.text);
        const DialogCheck check = model.Validate();
        EXPECT_EQ(check.kind, t.kind);
        if (check.kind == DialogCheck::kRefuse) {
            EXPECT_EQ(check.message, "New color value must be in achievable color range");
            EXPECT_EQ(check.focusId, 216);
        }
    }
}

TEST(AdjustColorModel, NoDarkGrainIsRefusedBeforeTheDialogOpens)
{
    auto r = MakeRecipe();  // one pale malt: nothing to trade colour against
    CAdjustColorModel model(*r);
    const DialogCheck check = model.PreCheck();
    EXPECT_EQ(check.kind, DialogCheck::kRefuse);
    EXPECT_EQ(check.message,
              "Can't adjust recipe color - need at least one dark grain in recipe to adjust color.");

    auto* crystal = new CGrain;
    crystal->SetName("Caramel/Crystal Malt - 120L");
    crystal->m_amount = 8;
    crystal->m_color = 120;
    crystal->m_maxInBatch = 20;
    crystal->m_inventoryFlag = 0;
    r->m_ingredients.Add(crystal);
    // A second model, built after the crystal malt is in the recipe. No range is passed in, so the
    // model has to find one itself, and it must reach to both sides of the present colour.
    CAdjustColorModel withDark(*r);
    EXPECT_EQ(withDark.PreCheck().kind, DialogCheck::kOk);
    EXPECT_LT(withDark.RangeMin(), r->GetEstimatedColor());
    EXPECT_GT(withDark.RangeMax(), r->GetEstimatedColor());
}

// ---- Efficiency Details ----

TEST(EfficiencyDetailsModel, DefaultsKeystrokesAndCancel)
{
    UnitsScope units;
    auto r = MakeRecipe();
    // Only the gravity counts as measured; the three zeros stand for values not yet entered, which
    // opening the dialog replaces with defaults.
    r->m_measuredOg = 1.040;
    r->m_measuredFermenterVolume = 0;
    r->m_measuredBoilVolume = 0;
    r->m_measuredBoilOg = 0;
    // Worked out before the model exists, so the expected default does not depend on anything the
    // dialog writes into the recipe.
    const double preBoil = r->GetPreBoilGravity(0);
    {
        CEfficiencyDetailsModel model(*r);
        FakeForm form;
        Open(model, form, {158, 301, 1163, 876, 268, 874, 875, 708, 262, 873, 880, 878});
        // The defaults go straight into the recipe: the batch size of 640 for the fermenter, the
        // boil volume of 768, and the estimated gravity before the boil.
        EXPECT_EQ(r->m_measuredFermenterVolume, 640);
        EXPECT_EQ(r->m_measuredBoilVolume, 768);
        EXPECT_EQ(r->m_measuredBoilOg, preBoil);
        EXPECT_EQ(form.At(873).text, "5.00");
        EXPECT_EQ(form.At(880).text, "6.00");
        EXPECT_EQ(form.At(262).text, "1.040");

        // Every keystroke shows the efficiencies again.
        std::string last = form.At(874).text;
        // Each gravity differs from the one before it, starting from 1.040, so the efficiency text
        // has to change at every step. An entry equal to its predecessor would fail the check for
        // a change.
        for (const char* typed : {"1.0", "1.05", "1.052"}) {
            form.Type(262, typed);
            EXPECT_NE(form.At(874).text, last) << typed;
            last = form.At(874).text;
            // Typing writes into the recipe at once, so the recipe's own figures are what the form
            // should show.
            EXPECT_EQ(form.At(874).text, FormatNumber(r->GetEfficiencyIntoFermenter(), true, 2));
            EXPECT_EQ(form.At(708).text, FormatNumber(r->GetActualEfficiency(), true, 2));
        }
        form.Type(880, "7");
        EXPECT_EQ(r->m_measuredBoilVolume, 7 * 128);
        EXPECT_EQ(form.At(875).text, FormatNumber(r->GetEfficiencyIntoBoiler(), true, 2));
        form.Type(878, "1.045");
        form.Type(873, "4.5");
        // Has to return to the values from before the defaults were filled in, so they must be
        // remembered earlier than that. The model is also gone before the checks below, which
        // therefore cover its destruction too.
        model.Cancel();
    }
    // All four back as they were, the defaults filled at opening included.
    EXPECT_EQ(r->m_measuredOg, 1.040);
    EXPECT_EQ(r->m_measuredFermenterVolume, 0);
    EXPECT_EQ(r->m_measuredBoilVolume, 0);
    EXPECT_EQ(r->m_measuredBoilOg, 0);
}

// ---- Recipe Conversion Wizard ----

namespace {

// Guards the two default fermentables and the substitutes setting, because the conversion page
// changes the defaults directly. Whole records are copied, since a choice replaces more than the
// name; fixed names are then set so that labels can be compared.
struct DefaultsScope {
    CGrain grain, extract;
    int useTable = GetOptions().m_useSubstituteTable;
    DefaultsScope()
    {
        grain.CopyFrom(COptions::GetDefaultGrain());
        extract.CopyFrom(COptions::GetDefaultExtract());
        COptions::GetDefaultGrain()->SetName("Pale Malt (2 Row) US");
        COptions::GetDefaultExtract()->SetName("Pale Liquid Extract");
    }
    ~DefaultsScope()
    {
        COptions::GetDefaultGrain()->CopyFrom(&grain);
        COptions::GetDefaultExtract()->CopyFrom(&extract);
        GetOptions().m_useSubstituteTable = useTable;
    }
};

const std::initializer_list<int> kConvertIds = {664, 150, 866, 152, 869, 268, 569, 570,
                                                475, 867, 665, 666};

}  // namespace

TEST(ConvertPageModel, EnablingOverCurrentAndTargetTypes)
{
    DefaultsScope defaults;
    // All nine pairs are tried, including those where the type stays the same and the wizard must
    // not be able to finish.
    for (int current : {BREW_EXTRACT, BREW_PARTIAL_MASH, BREW_ALL_GRAIN}) {
        for (int target : {BREW_EXTRACT, BREW_PARTIAL_MASH, BREW_ALL_GRAIN}) {
            SCOPED_TRACE(testing::Message() << current << " -> " << target);
            auto r = MakeRecipe(current);
            CConvertPageModel model(*r, nullptr);
            FakeForm form;
            Open(model, form, kConvertIds);
            EXPECT_EQ(form.At(866).label, CRecipe::GetBrewTypeNames()[current]);
            // Rows of the choice count from 0, one below the brew type's code, whereas the array
            // of type names is indexed by the code itself.
            form.Choose(152, target - 1);
            EXPECT_EQ(model.TargetType(), target);
            EXPECT_EQ(model.CanFinish(), current != target);
            for (int id : {268, 569, 570})
                EXPECT_EQ(form.At(id).enabled, target != BREW_EXTRACT) << id;
            EXPECT_EQ(form.At(869).enabled, target == BREW_EXTRACT && current != BREW_EXTRACT);
            // Controls that do not apply are disabled but stay visible.
            for (int id : kConvertIds)
                EXPECT_TRUE(form.At(id).shown) << id;
            // The base is grain when mash has to be added: for any all grain target, and from
            // extract to partial mash. From all grain to partial mash it is extract, which
            // replaces part of the grain.
            const bool grainBase =
                target == BREW_ALL_GRAIN || (current == BREW_EXTRACT && target == BREW_PARTIAL_MASH);
            // Compares pointers: the page works on the program's default record itself, not on a
            // copy.
            EXPECT_EQ(model.GetBaseFermentable(),
                      grainBase ? COptions::GetDefaultGrain() : COptions::GetDefaultExtract());
            EXPECT_EQ(form.At(150).label, grainBase ? "Pale Malt (2 Row) US" : "Pale Liquid Extract");
        }
    }
}

TEST(ConvertPageModel, ChecksOnFinish)
{
    DefaultsScope defaults;
    struct Case {
        int target;
        double boilGallons;
        double batchGallons;
        const char* efficiency;
        DialogCheck::Kind kind;
        int focus;
    };
    // Only an all grain target needs a boil volume of at least 0.85 of the batch, and exactly 4.25
    // passes; partial mash accepts 4.2 but neither volume may be zero. Volume refusals focus 665,
    // the button for choosing equipment, as volumes are not typed on this page.
    const Case cases[] = {
        {BREW_ALL_GRAIN, 4.2, 5, "75", DialogCheck::kRefuse, 665},  // 0.85 x 5 = 4.25
        {BREW_ALL_GRAIN, 4.25, 5, "75", DialogCheck::kOk, 0},
        {BREW_PARTIAL_MASH, 4.2, 5, "75", DialogCheck::kOk, 0},
        {BREW_PARTIAL_MASH, 0, 5, "75", DialogCheck::kRefuse, 665},
        {BREW_PARTIAL_MASH, 6, 0, "75", DialogCheck::kRefuse, 665},
        {BREW_ALL_GRAIN, 6, 5, "0", DialogCheck::kRefuse, 268},
        {BREW_EXTRACT, 6, 5, "0", DialogCheck::kOk, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target << " boil " << c.boilGallons);
        // The starting type always differs from the target, so each row is a real conversion.
        auto r = MakeRecipe(c.target == BREW_EXTRACT ? BREW_ALL_GRAIN : BREW_EXTRACT);
        // The volumes are set on the equipment, not on the recipe's own fields, because the check
        // reads them there.
        r->GetEquipment().m_boilVolume = c.boilGallons * 128;
        r->GetEquipment().m_batchSize = c.batchGallons * 128;
        CConvertPageModel model(*r, nullptr);
        FakeForm form;
        Open(model, form, kConvertIds);
        form.Choose(152, c.target - 1);
        form.TypeAndLeave(268, c.efficiency);
        const DialogCheck check = model.Validate();
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.focusId, c.focus);
        if (c.target == BREW_ALL_GRAIN && c.kind == DialogCheck::kRefuse && c.focus == 665) {
            EXPECT_EQ(check.message,
                      "For an all grain recipe, the boil volume must be larger than the final "
                      "volume.  Please select a different equipment setting.");
        }
    }
}

TEST(ConvertPageModel, ChoosingTheBaseChangesTheProgramsDefaultEvenWithoutFinishing)
{
    DefaultsScope defaults;
    FakeHost host;
    host.grain.SetName("Golden Light Extract");
    // Set so the last checks can show that the flag is cleared on the way into the default
    // extract.
    host.grain.m_inventoryFlag = 1;
    auto r = MakeRecipe(BREW_ALL_GRAIN);
    {
        CConvertPageModel model(*r, &host);
        FakeForm form;
        Open(model, form, kConvertIds);
        form.Choose(152, BREW_EXTRACT - 1);
        form.Click(475);
        EXPECT_EQ(host.lastFilter, FILTER_EXTRACTS);
        EXPECT_EQ(form.At(150).label, "Golden Light Extract");
        // Toward grain the chooser offers grains and sugars.
        form.Choose(152, BREW_ALL_GRAIN - 1);
        // The chooser is cancelled this time: the filter is still recorded, but the default grain
        // keeps its name.
        host.answer = false;
        form.Click(475);
        EXPECT_EQ(host.lastFilter, FILTER_GRAINS_SUGARS);
        EXPECT_EQ(form.At(150).label, "Pale Malt (2 Row) US");
        // The use-substitutes box reaches the settings only on finishing.
        form.Choose(152, BREW_EXTRACT - 1);
        form.Click(869);
    }  // the wizard is cancelled
    // The choice outlives the cancelled wizard, while the substitutes setting below is as it was
    // before the test.
    EXPECT_EQ(ReadCharArray(COptions::GetDefaultExtract()->m_name), "Golden Light Extract");
    EXPECT_EQ(COptions::GetDefaultExtract()->m_inventoryFlag, 0);
    EXPECT_EQ(GetOptions().m_useSubstituteTable, defaults.useTable);
}

// ---- the program's chooser and editors ----

TEST(ProgramDialogHost, EditorsThroughTheRegistryAndTheChooserThroughItsHook)
{
    UnitsScope units;
    const ItemEditorFn previous = RegisterItemEditor(TYPE_EQUIPMENT, [](const CDbItem& record, CMaltquillDoc*) {
        auto* edited = static_cast<CEquipment*>(record.Clone());
        edited->SetName("Edited Kettle");
        edited->m_batchSize = 1280;
        return static_cast<CDbItem*>(edited);
    });
    auto r = MakeRecipe();
    CProgramDialogHost host(nullptr);
    CScaleRecipeModel model(*r, &host);
    FakeForm form;
    Open(model, form, kScaleIds);

    form.Click(665);  // no chooser installed: nothing happens
    EXPECT_EQ(form.At(664).label, "Cooler & Kettle");
    form.Click(666);
    EXPECT_EQ(form.At(664).label, "Edited Kettle");
    EXPECT_EQ(form.At(158).text, "10.00");

    int offeredOz = 0;
    // The lambda holds a reference to the local offeredOz, so the hook must be cleared before the
    // test returns.
    g_chooseItemHook = [&](CMaltquillDoc*, int type, int filter, const CDbItem* offered) -> CDbItem* {
        // Null plays a cancelled chooser, which is how ChooseEquipment comes to return false
        // further down.
        if (type != TYPE_GRAIN)
            return nullptr;
        offeredOz = int(static_cast<const CGrain*>(offered)->m_amount);
        auto* g = new CGrain;
        g->SetName("Chosen Extract");
        g->m_grainType = filter == FILTER_EXTRACTS ? GRAIN_EXTRACT : GRAIN_GRAIN;
        return g;
    };
    CGrain chosen;
    EXPECT_TRUE(host.ChooseFermentable(FILTER_EXTRACTS, chosen));
    EXPECT_EQ(ReadCharArray(chosen.m_name), "Chosen Extract");
    EXPECT_EQ(chosen.m_grainType, GRAIN_EXTRACT);
    EXPECT_EQ(offeredOz, 16);
    CEquipment profile;
    EXPECT_FALSE(host.ChooseEquipment(profile));  // the chooser cancelled
    // The checks above are EXPECT, which carries on after a failure, so the hook and the editor
    // are still reset when one of them fails.
    g_chooseItemHook = nullptr;
    RegisterItemEditor(TYPE_EQUIPMENT, previous);
}
