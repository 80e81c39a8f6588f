// The mash step and mash profile editors on a fake form: the water to add from a ratio and
// its error, a ratio-mode step without grain weight keeping its water, the strike and boiling
// rules, the rewrite on leaving, open-then-OK and Cancel, and the profile's step list: add and
// edit through the step editor with the mash context, delete and move with the selection.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Formulas.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "support/FakeForm.h"
#include "support/RecordBytes.h"
#include "views/EditorCycle.h"
#include "views/MashEditors.h"

namespace {

constexpr int kStepExtras[] = {IDC_STEP_RATIO, IDC_STEP_RATIO_UNIT, IDC_STEP_BY_AMOUNT, IDC_STEP_BY_RATIO,
                               IDC_STEP_WATER_TEMP, IDC_STEP_WATER_TEMP_UNIT, IDC_STEP_ERROR};
constexpr int kProfileExtras[] = {IDC_MASH_STEPS, IDC_MASH_ADD_STEP, IDC_MASH_DELETE_STEP, IDC_MASH_STEP_UP,
                                  IDC_MASH_STEP_DOWN};

template <class T>
void AddTableControls(FakeForm& form, const CFieldTable<T>& table)
{
    for (const auto& row : table.Rows()) {
        form.AddControls({row.spec.id});
        if (row.spec.captionId)
            form.AddControls({row.spec.captionId});
        if (row.spec.unitLabel)
            form.AddControls({row.spec.unitLabel});
    }
}

struct StepEditor {
    CMashStep working;
    std::unique_ptr<CMashStepEditor> editor;
    FakeForm form;
    StepEditor(const CMashStep& step, const CMashStepContext& context)
    {
        working.CopyFrom(&step);
        editor = std::make_unique<CMashStepEditor>(working, context);
        form.SetEvents(editor.get());
        AddTableControls(form, MashStepEditorTable());
        for (int id : kStepExtras)
            form.AddControls({id});
        editor->Attach(&form);
        editor->Load();
    }
    const std::string& Text(int id) { return form.At(id).text; }
    const std::string& Error() { return form.At(IDC_STEP_ERROR).label; }
};

// A profile editor whose step dialog is the step editor on its own fake form, driven by the
// test's script (null script: Cancel).
struct ProfileEditor {
    CMashProfile working;
    std::unique_ptr<CMashProfileEditor> editor;
    FakeForm form;
    std::function<bool(StepEditor&)> script;
    std::vector<CMashStepContext> contexts;
    ProfileEditor(const CMashProfile& profile, bool recipeMode = false)
    {
        working.CopyFrom(&profile);
        editor = std::make_unique<CMashProfileEditor>(working, recipeMode, [this](CMashStep& step, const CMashStepContext& c) {
            contexts.push_back(c);
            if (!script)
                return false;
            StepEditor e(step, c);
            if (!script(e) || !e.editor->Ok())
                return false;
            step.CopyFrom(&e.working);
            return true;
        });
        form.SetEvents(editor.get());
        AddTableControls(form, MashProfileEditorTable());
        for (int id : kProfileExtras)
            form.AddControls({id});
        editor->Attach(&form);
        editor->Load();
    }
    int Selected() { return form.GetListSelection(IDC_MASH_STEPS); }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (int i = 0; i < working.GetStepCount(); ++i)
            out.push_back(ReadCharArray(working.GetStep(i)->m_name));
        return out;
    }
};

// US brewing units with the water in quarts and the grain in pounds.
void UseQuartsAndPounds(SettingsScope& s)
{
    s.UseUnits(UNIT_PRESET_US);
    GetOptions().m_mashVolumeUnit = UNIT_QT;
    GetOptions().m_grainUnit = UNIT_LB;
    GetOptions().m_temperatureUnit = UNIT_F;
    GetOptions().m_batchVolumeUnit = UNIT_GAL;
}

CMashStep Step(const char* name, int type, double water, double temp)
{
    CMashStep s;
    s.SetName(name);
    s.m_stepType = type;
    s.m_infusionAmount = water;
    s.m_stepTemp = temp;
    s.m_stepTime = 45.25;
    s.m_rampTime = 2.125;
    s.m_infusionTemp = 171.234;
    return s;
}

CMashProfile ThreeStepProfile()
{
    CMashProfile p;
    p.SetName("Step Mash");
    p.m_grainWeight = 160;  // 10 lb
    p.m_grainTemp = 68.25;
    p.m_tunTemp = 70.5;
    p.m_spargeTemp = 168.125;
    p.m_ph = 5.35;
    p.m_batchSpargePct = 87.456;
    p.m_batchSparge = 0;
    p.m_evenBatchSparge = 1;  // stored while batch sparge is off: kept as stored
    CopyToCharArray(p.m_notes, "Rest\r\nthen rest");
    const CMashStep steps[] = {Step("Protein", CMashStep::STEP_INFUSION, 384.123, 122),
                               Step("Saccharification", CMashStep::STEP_INFUSION, 200.5, 152.5),
                               Step("Mash Out", CMashStep::STEP_TEMPERATURE, 0, 168)};
    for (const CMashStep& s : steps)
        p.AddStep(static_cast<CMashStep*>(s.Clone()));
    return p;
}

CMashStepContext TenPoundsFourQuarts()
{
    CMashStepContext c;
    c.grainWeight = 160;
    c.waterInMash = 128;
    c.startTemp = 122;
    c.tunTemp = 72;
    c.tunSpecificHeat = 0.12;
    c.tunVolume = 640;
    return c;
}

}  // namespace

TEST(MashStepEditor, RatioGivesTheWaterToAddOrTheRatioError)
{
    SettingsScope s;
    UseQuartsAndPounds(s);
    GetOptions().m_mashStepRatioMode = 1;
    StepEditor e(Step("Rest", CMashStep::STEP_INFUSION, 0, 152), TenPoundsFourQuarts());
    EXPECT_TRUE(e.editor->IsRatioMode());
    EXPECT_FALSE(e.form.At(IDC_STEP_AMOUNT).enabled);
    EXPECT_TRUE(e.form.At(IDC_STEP_RATIO).enabled);
    EXPECT_EQ(e.Text(IDC_STEP_RATIO), "0.40");  // 4 qt over 10 lb already
    EXPECT_EQ(e.form.At(IDC_STEP_RATIO_UNIT).label, "qt/lb");

    e.form.Type(IDC_STEP_RATIO, "1.25");  // 12.5 qt in all, 4 qt there
    EXPECT_DOUBLE_EQ(e.working.m_infusionAmount, 8.5 * 32);
    EXPECT_EQ(e.Text(IDC_STEP_AMOUNT), FormatNumber(8.5, true, UnitDecimals(UNIT_QT)));
    EXPECT_EQ(e.Error(), "");
    EXPECT_NE(e.Text(IDC_STEP_WATER_TEMP), "None ");

    e.form.Type(IDC_STEP_RATIO, "0.3");  // 3 qt in all: less than is there
    EXPECT_EQ(e.working.m_infusionAmount, 0);
    EXPECT_EQ(e.Error(), "Error - Ratio too low! - Can't remove water from the mash!");
    EXPECT_EQ(e.Text(IDC_STEP_WATER_TEMP), "None ");

    e.form.TypeAndLeave(IDC_STEP_RATIO, "1.255");
    EXPECT_EQ(e.Text(IDC_STEP_RATIO), "1.26") << "rewritten with its 2 decimals";
    ASSERT_TRUE(e.editor->Ok());
    EXPECT_NEAR(e.working.m_infusionAmount, (12.55 - 4) * 32, 1e-9);

    // Back to amounts: the radio changes the setting, the ratio follows the water.
    e.form.Click(IDC_STEP_BY_AMOUNT);
    EXPECT_EQ(GetOptions().m_mashStepRatioMode, 0);
    EXPECT_TRUE(e.form.At(IDC_STEP_AMOUNT).enabled);
    EXPECT_FALSE(e.form.At(IDC_STEP_RATIO).enabled);
    e.form.Type(IDC_STEP_AMOUNT, "12");
    EXPECT_EQ(e.Text(IDC_STEP_RATIO), "1.60");
}

// The mend: without a grain weight a ratio-mode step is entered as an amount, and its water is
// never replaced by "ratio x 0".
TEST(MashStepEditor, RatioModeWithoutGrainWeightKeepsTheWater)
{
    SettingsScope s;
    UseQuartsAndPounds(s);
    GetOptions().m_mashStepRatioMode = 1;
    const CMashStep stored = Step("Rest", CMashStep::STEP_INFUSION, 256, 152);
    StepEditor e(stored, CMashStepContext{});
    EXPECT_FALSE(e.editor->IsRatioMode());
    EXPECT_TRUE(e.form.At(IDC_STEP_AMOUNT).enabled);
    EXPECT_FALSE(e.form.At(IDC_STEP_RATIO).enabled);
    EXPECT_FALSE(e.form.At(IDC_STEP_BY_RATIO).enabled);
    EXPECT_EQ(e.Text(IDC_STEP_RATIO), "") << "no ratio without grain";
    EXPECT_EQ(e.Text(IDC_STEP_AMOUNT), FormatNumber(8, true, UnitDecimals(UNIT_QT)));
    e.form.TypeAndLeave(IDC_STEP_TEMP, "154");
    e.form.Type(IDC_STEP_RATIO, "1.5");  // a stray change event: still no ratio to apply
    ASSERT_TRUE(e.editor->Ok());
    EXPECT_EQ(e.working.m_infusionAmount, 256);
    EXPECT_EQ(e.working.m_stepTemp, 154);
    EXPECT_EQ(GetOptions().m_mashStepRatioMode, 1) << "the setting itself is left alone";
}

TEST(MashStepEditor, StrikeTemperatureBoilingErrorAndDecoction)
{
    SettingsScope s;
    UseQuartsAndPounds(s);
    GetOptions().m_mashStepRatioMode = 0;
    CMashStepContext c = TenPoundsFourQuarts();
    c.waterInMash = 0;
    c.startTemp = 72;
    StepEditor e(Step("Mash In", CMashStep::STEP_INFUSION, 384, 152), c);  // 3 gal
    const double strike = CalcStrikeTemperature(384, 152, 160, 72, 0, 0.12, 640, 72);
    EXPECT_EQ(e.Text(IDC_STEP_WATER_TEMP), FormatQuantity(Quantity::Temperature, strike, UNIT_F, UNIT_F));
    EXPECT_EQ(e.form.At(IDC_STEP_WATER_TEMP_UNIT).label, UnitName(UNIT_F));
    EXPECT_EQ(e.Error(), "");

    // Very little water for the grain: above boiling, shown anyway with the error.
    e.form.Type(IDC_STEP_AMOUNT, "0.5");
    const double hot = CalcStrikeTemperature(16, 152, 160, 72, 0, 0.12, 640, 72);
    ASSERT_GT(hot, 212);
    EXPECT_EQ(e.Error(), "Error: Infusion temperature above boiling. Add more water!");
    EXPECT_EQ(e.Text(IDC_STEP_WATER_TEMP), FormatQuantity(Quantity::Temperature, hot, UNIT_F, UNIT_F));
    EXPECT_DOUBLE_EQ(e.working.m_infusionTemp, hot);

    // A later infusion uses the water already in the mash.
    StepEditor later(Step("Rest", CMashStep::STEP_INFUSION, 128, 158), TenPoundsFourQuarts());
    EXPECT_EQ(later.Text(IDC_STEP_WATER_TEMP),
              FormatQuantity(Quantity::Temperature, CalcInfusionTemperature(128, 158, 128, 122, 160, 0, 0.12, 640),
                             UNIT_F, UNIT_F));

    // A decoction adds no water and has no water temperature.
    e.form.Choose(IDC_STEP_TYPE, CMashStep::STEP_DECOCTION - 1);
    EXPECT_EQ(e.working.m_infusionAmount, 0);
    EXPECT_FALSE(e.form.At(IDC_STEP_AMOUNT).enabled);
    EXPECT_FALSE(e.form.At(IDC_STEP_BY_AMOUNT).enabled);
    EXPECT_FALSE(e.form.At(IDC_STEP_BY_RATIO).enabled);
    EXPECT_EQ(e.Text(IDC_STEP_WATER_TEMP), "None ");
    EXPECT_EQ(e.Error(), "");
}

TEST(MashEditors, LeavingRewritesWithTheExchangeDecimals)
{
    SettingsScope s;
    UseQuartsAndPounds(s);
    GetOptions().m_mashStepRatioMode = 0;
    struct Case {
        int id;
        const char* typed;
        std::string shown;
    };
    const Case stepCases[] = {
        {IDC_STEP_TIME, "12.345", "12.3"},
        {IDC_STEP_RISE_TIME, "2.06", "2.1"},
        {IDC_STEP_AMOUNT, "3 gal", FormatNumber(12, true, UnitDecimals(UNIT_QT))},
        {IDC_STEP_TEMP, "66.67 C", FormatQuantity(Quantity::Temperature, 66.67 * 9 / 5 + 32, UNIT_F, UNIT_F)},
    };
    for (const Case& c : stepCases) {
        StepEditor e(Step("Rest", CMashStep::STEP_INFUSION, 100, 150), TenPoundsFourQuarts());
        e.form.TypeAndLeave(c.id, c.typed);
        EXPECT_EQ(e.Text(c.id), c.shown) << c.id;
    }
    GetOptions().m_grainUnit = UNIT_KG;
    const Case profileCases[] = {
        {IDC_MASH_PH, "5.234", "5.2"},
        {IDC_MASH_BATCH_PCT, "87.456", "87.46"},
        {IDC_MASH_GRAIN_WEIGHT, "10 lb", FormatQuantity(Quantity::Weight, 160, UNIT_OZ, UNIT_KG)},
        {IDC_MASH_SPARGE_TEMP, "170.04", FormatQuantity(Quantity::Temperature, 170.04, UNIT_F, UNIT_F)},
        {IDC_MASH_BOIL_TEMP, "211.96", FormatQuantity(Quantity::Temperature, 211.96, UNIT_F, UNIT_F)},
    };
    for (const Case& c : profileCases) {
        ProfileEditor e(ThreeStepProfile());
        e.form.TypeAndLeave(c.id, c.typed);
        EXPECT_EQ(e.form.At(c.id).text, c.shown) << c.id;
    }
    ProfileEditor e(ThreeStepProfile());
    e.form.TypeAndLeave(IDC_MASH_GRAIN_WEIGHT, "10 lb");
    EXPECT_DOUBLE_EQ(e.working.m_grainWeight, 160) << "the value typed, not the rounded text";
}

TEST(MashEditors, OpenThenOkKeepsEveryByteAndCancelLeavesTheRecord)
{
    SettingsScope s;
    for (bool metric : {false, true}) {
        s.UseDisplay(metric);
        for (int ratio : {0, 1}) {
            GetOptions().m_mashStepRatioMode = ratio;
            const CMashProfile stored = ThreeStepProfile();
            for (int row = 0; row < stored.GetStepCount(); ++row) {
                CMashStep step;
                step.CopyFrom(stored.GetStep(row));
                for (const CMashStepContext& c : {CMashStepContext{}, MashStepContextFor(stored, row)}) {
                    StepEditor e(step, c);
                    for (const auto& r : MashStepEditorTable().Rows())
                        e.form.Leave(r.spec.id);
                    e.form.Leave(IDC_STEP_RATIO);
                    ASSERT_TRUE(e.editor->Ok());
                    EXPECT_EQ(e.working.GetBlockBytes(), step.GetBlockBytes()) << metric << ratio << row;
                }
            }
            ProfileEditor e(stored);
            for (const auto& r : MashProfileEditorTable().Rows())
                e.form.Leave(r.spec.id);
            ASSERT_TRUE(e.editor->Ok());
            CMashProfile copy;
            copy.CopyFrom(&stored);
            EXPECT_EQ(Store(e.working), Store(copy)) << metric << ratio;
        }
    }

    // Cancel through the edit cycle after edits: nothing comes back, the record is as it was.
    CMashProfile record = ThreeStepProfile();
    const auto before = Store(record);
    std::unique_ptr<CDbItem> result(RunEditCycle<CMashProfile>(record, nullptr, [](CMashProfile& w, CMaltquillDoc*) {
        ProfileEditor e(w);
        e.form.Type(FIELD_NAME, "Changed");
        e.form.PickRow(IDC_MASH_STEPS, 0);
        e.form.Click(IDC_MASH_DELETE_STEP);
        EXPECT_TRUE(e.editor->Ok());
        w.CopyFrom(&e.working);
        return false;
    }));
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(Store(record), before);
    // OK without edits through the cycle: a clone with the same bytes.
    std::unique_ptr<CDbItem> same(RunEditCycle<CMashProfile>(record, nullptr, [](CMashProfile& w, CMaltquillDoc*) {
        ProfileEditor e(w);
        EXPECT_TRUE(e.editor->Ok());
        return true;
    }));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(Store(*same), before);
}

TEST(MashProfileEditor, DeleteAndMoveKeepTheSelectionOnTheRightStep)
{
    struct Case {
        int selected;
        std::vector<std::string> left;
        int selectedAfter;
    };
    const Case cases[] = {
        {0, {"Saccharification", "Mash Out"}, 0},  // the first: the new first
        {1, {"Protein", "Mash Out"}, 1},           // a middle one: the one now in its place
        {2, {"Protein", "Saccharification"}, 1},   // the last: the new last
    };
    for (const Case& c : cases) {
        ProfileEditor e(ThreeStepProfile());
        e.form.PickRow(IDC_MASH_STEPS, c.selected);
        e.form.Click(IDC_MASH_DELETE_STEP);
        EXPECT_EQ(e.Names(), c.left) << c.selected;
        EXPECT_EQ(e.Selected(), c.selectedAfter) << c.selected;
        EXPECT_EQ(e.form.At(IDC_MASH_STEPS).rows.size(), 2u);
    }
    ProfileEditor e(ThreeStepProfile());
    e.form.PickRow(IDC_MASH_STEPS, 0);
    e.form.Click(IDC_MASH_STEP_UP);  // the first cannot go up
    EXPECT_EQ(e.Names(), (std::vector<std::string>{"Protein", "Saccharification", "Mash Out"}));
    e.form.Click(IDC_MASH_STEP_DOWN);
    EXPECT_EQ(e.Names(), (std::vector<std::string>{"Saccharification", "Protein", "Mash Out"}));
    EXPECT_EQ(e.Selected(), 1);
    e.form.PickRow(IDC_MASH_STEPS, 2);
    e.form.Click(IDC_MASH_STEP_DOWN);  // the last cannot go down
    e.form.Click(IDC_MASH_STEP_UP);
    EXPECT_EQ(e.Names(), (std::vector<std::string>{"Saccharification", "Mash Out", "Protein"}));
    EXPECT_EQ(e.Selected(), 1);
    // The moved steps were recomputed in their new order: the protein rest now follows the
    // water of both steps before it.
    EXPECT_DOUBLE_EQ(e.working.GetStep(2)->m_startVolume, 200.5);
    e.form.At(IDC_MASH_STEPS).listSelection = -1;
    e.form.Click(IDC_MASH_DELETE_STEP);  // nothing selected: nothing happens
    EXPECT_EQ(e.working.GetStepCount(), 3);
}

TEST(MashProfileEditor, StepsAreAddedAndEditedThroughTheStepEditorWithTheMashContext)
{
    SettingsScope s;
    UseQuartsAndPounds(s);
    GetOptions().m_mashStepRatioMode = 1;
    CMashProfile stored = ThreeStepProfile();
    stored.m_adjustForEquipment = 1;
    stored.m_tunWeight = 96;
    ProfileEditor e(stored);

    // Add: a new infusion after the last step, the water of all steps already in the mash.
    e.script = [](StepEditor& step) {
        EXPECT_EQ(step.working.m_stepType, CMashStep::STEP_INFUSION);
        step.form.Type(FIELD_NAME, "Sparge Rest");
        step.form.Type(IDC_STEP_TEMP, "170");
        step.form.Type(IDC_STEP_RATIO, "2");  // 20 qt in all
        return true;
    };
    e.form.Click(IDC_MASH_ADD_STEP);
    ASSERT_EQ(e.contexts.size(), 1u);
    const CMashStepContext& add = e.contexts[0];
    EXPECT_EQ(add.grainWeight, 160);
    EXPECT_DOUBLE_EQ(add.waterInMash, 384.123 + 200.5);
    EXPECT_EQ(add.startTemp, 168);
    EXPECT_EQ(add.tunWeight, 96);
    EXPECT_EQ(add.tunVolume, stored.m_tunVolume);
    ASSERT_EQ(e.working.GetStepCount(), 4);
    const CMashStep* added = e.working.GetStep(3);
    EXPECT_EQ(ReadCharArray(added->m_name), "Sparge Rest");
    EXPECT_NEAR(added->m_infusionAmount, 640 - 584.623, 1e-9);
    EXPECT_EQ(e.Selected(), 3);
    EXPECT_EQ(e.form.At(IDC_MASH_STEPS).rows.size(), 4u);

    // Edit: the grain weight is passed (so the ratio is shown), with the water before the step.
    e.script = [](StepEditor& step) {
        EXPECT_EQ(step.Text(IDC_STEP_RATIO), FormatNumber((384.123 + 200.5) / 32 / 10, true, 2));
        step.form.Type(IDC_STEP_RATIO, "1.5");  // 15 qt in all
        return true;
    };
    e.editor->OnStepActivated(1);
    ASSERT_EQ(e.contexts.size(), 2u);
    EXPECT_EQ(e.contexts[1].grainWeight, 160);
    EXPECT_DOUBLE_EQ(e.contexts[1].waterInMash, 384.123);
    EXPECT_EQ(e.contexts[1].startTemp, 122);
    EXPECT_NEAR(e.working.GetStep(1)->m_infusionAmount, 480 - 384.123, 1e-9);
    EXPECT_EQ(e.Selected(), 1);
    // The steps after it were recomputed: the last one starts with the new water.
    EXPECT_NEAR(e.working.GetStep(3)->m_startVolume, 480, 1e-9);

    // Cancel in the step editor changes nothing.
    const auto bytes = Store(e.working);
    e.script = [](StepEditor& step) {
        step.form.Type(IDC_STEP_RATIO, "3");
        return false;
    };
    e.editor->OnStepActivated(0);
    EXPECT_EQ(Store(e.working), bytes);
}

TEST(MashProfileEditor, GrainWeightBatchSpargeAndRecipeMode)
{
    SettingsScope s;
    UseQuartsAndPounds(s);
    GetOptions().m_grainVolumePerKg = 0.67;
    ProfileEditor e(ThreeStepProfile());
    const std::string tunBefore = e.form.At(IDC_MASH_TUN_VOLUME).text;
    const double strikeBefore = e.working.GetStep(0)->m_infusionTemp;
    EXPECT_EQ(strikeBefore, 171.234) << "opening computes for the list only";
    // A new grain weight rescales no water but recomputes the temperatures and the tun volume.
    e.form.Type(IDC_MASH_GRAIN_WEIGHT, "15");
    EXPECT_EQ(e.working.m_grainWeight, 240);
    EXPECT_EQ(e.working.GetStep(0)->m_infusionAmount, 384.123);
    EXPECT_DOUBLE_EQ(e.working.GetStep(0)->m_infusionTemp,
                     CalcStrikeTemperature(384.123, 122, 240, 68.25, 0, e.working.m_tunSpecificHeat,
                                           e.working.m_tunVolume, 70.5));
    EXPECT_NE(e.form.At(IDC_MASH_TUN_VOLUME).text, tunBefore);
    EXPECT_EQ(e.form.At(IDC_MASH_TUN_VOLUME).text,
              FormatQuantity(Quantity::Volume, e.working.GetMashVolume(), UNIT_FLOZ, UNIT_GAL));

    // Batch sparge off (as stored): its options are disabled but shown as stored.
    EXPECT_FALSE(e.form.At(IDC_MASH_BATCH_PCT).enabled);
    EXPECT_FALSE(e.form.At(IDC_MASH_BATCH_PCT_CAPTION).enabled);
    EXPECT_FALSE(e.form.At(IDC_MASH_EVEN_BATCHES).enabled);
    EXPECT_TRUE(e.form.At(IDC_MASH_EVEN_BATCHES).check);
    e.form.Click(IDC_MASH_BATCH_SPARGE);  // on
    EXPECT_TRUE(e.form.At(IDC_MASH_BATCH_PCT).enabled);
    EXPECT_TRUE(e.form.At(IDC_MASH_DRAIN_FIRST).enabled);
    e.form.Click(IDC_MASH_DRAIN_FIRST);
    e.form.Click(IDC_MASH_BATCH_SPARGE);  // off again: the options are cleared
    EXPECT_FALSE(e.form.At(IDC_MASH_EVEN_BATCHES).check);
    EXPECT_FALSE(e.form.At(IDC_MASH_DRAIN_FIRST).check);
    EXPECT_FALSE(e.form.At(IDC_MASH_DRAIN_FIRST).enabled);
    ASSERT_TRUE(e.editor->Ok());
    EXPECT_EQ(e.working.m_batchSparge, 0);
    EXPECT_EQ(e.working.m_evenBatchSparge, 0);
    EXPECT_EQ(e.working.m_drainFirst, 0);

    ProfileEditor inRecipe(ThreeStepProfile(), true);
    EXPECT_FALSE(inRecipe.form.At(IDC_MASH_GRAIN_WEIGHT).enabled);
    EXPECT_FALSE(inRecipe.form.At(IDC_MASH_GRAIN_WEIGHT_UNIT).enabled);
    EXPECT_TRUE(e.form.At(IDC_MASH_GRAIN_WEIGHT).enabled);
}
