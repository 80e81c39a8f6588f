// The mash step and mash profile editors: field tables and their rules on the common form
// machinery. The step editor computes, while the user types, the water to add (from an
// amount or from a water-to-grain ratio) and the temperature of that water; the profile
// editor keeps its step list recomputed and edits each step through the step editor. The wx
// dialogs (views/ui/MashDialogs.*) build their controls from these tables and the ids below.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "records/Mash.h"
#include "views/FormPresenter.h"

enum MashDialogIds : int {
    IDD_MASH_STEP = 534,
    IDD_MASH_PROFILE = 553,
    // The step editor.
    IDC_STEP_TYPE = 152,
    IDC_STEP_AMOUNT = 158,
    IDC_STEP_AMOUNT_UNIT = 159,
    IDC_STEP_TEMP = 530,
    IDC_STEP_TEMP_UNIT = 141,
    IDC_STEP_TIME = 533,
    IDC_STEP_RISE_TIME = 532,
    IDC_STEP_RATIO = 561,         // water/grain ratio: not a stored field
    IDC_STEP_RATIO_UNIT = 413,
    IDC_STEP_BY_AMOUNT = 750,     // radio "Water to add"
    IDC_STEP_BY_RATIO = 749,      // radio "Water/Grain Ratio"
    IDC_STEP_WATER_TEMP = 361,    // shown only
    IDC_STEP_WATER_TEMP_UNIT = 142,
    IDC_STEP_WATER_TEMP_CAPTION = 362,
    IDC_STEP_ERROR = 751,
    // The profile editor.
    IDC_MASH_GRAIN_WEIGHT = 556,
    IDC_MASH_GRAIN_WEIGHT_UNIT = 231,
    IDC_MASH_GRAIN_TEMP = 358,
    IDC_MASH_GRAIN_TEMP_UNIT = 328,
    IDC_MASH_PH = 350,
    IDC_MASH_SPARGE_TEMP = 554,
    IDC_MASH_SPARGE_TEMP_UNIT = 141,
    IDC_MASH_TUN_TEMP = 837,
    IDC_MASH_TUN_TEMP_UNIT = 841,
    IDC_MASH_BOIL_TEMP = 910,
    IDC_MASH_BOIL_TEMP_UNIT = 911,
    IDC_MASH_BATCH_SPARGE = 882,
    IDC_MASH_BATCH_PCT = 883,
    IDC_MASH_BATCH_PCT_CAPTION = 857,
    IDC_MASH_EVEN_BATCHES = 905,
    IDC_MASH_DRAIN_FIRST = 906,
    IDC_MASH_TUN_VOLUME = 745,
    IDC_MASH_TUN_VOLUME_UNIT = 746,
    IDC_MASH_STEPS = 555,
    IDC_MASH_ADD_STEP = 366,
    IDC_MASH_DELETE_STEP = 291,
    IDC_MASH_STEP_UP = 497,
    IDC_MASH_STEP_DOWN = 498,
};

// Texts the step editor shows in its error line.
extern const char* const kRatioTooLowText;
extern const char* const kAboveBoilingText;

// What the step editor knows about the mash around the step. All zero when a step is edited
// on its own (from a list): then no ratio is shown and no ratio can be typed.
struct CMashStepContext {
    double tunTemp = 0;          // F
    double waterInMash = 0;      // fl oz already in the mash before this step
    double grainWeight = 0;      // oz; 0: no ratio
    double startTemp = 0;        // F: the previous step's temperature, or the grain's
    double tunWeight = 0;        // oz; 0 unless the profile adjusts for the equipment
    double tunSpecificHeat = 0;
    double tunVolume = 0;        // fl oz
};

// The context for a new step appended to the profile (row < 0) or for the step at row: the
// grain weight, the water the steps before it put in the mash, and the temperature the mash
// has before it.
CMashStepContext MashStepContextFor(const CMashProfile& profile, int row);

const CFieldTable<CMashStep>& MashStepEditorTable();
const CFieldTable<CMashProfile>& MashProfileEditorTable();

class CMashStepEditor : public CFormPresenter<CMashStep> {
public:
    CMashStepEditor(CMashStep& working, const CMashStepContext& context = {});
    const CMashStepContext& Context() const { return m_context; }

    // Whether the water is entered as a ratio now: the setting says so, the step is not a
    // decoction and there is a grain weight to multiply the ratio by.
    bool IsRatioMode() const;

    void OnTextChanged(int id) override;
    void OnLeave(int id) override;
    void OnClicked(int id) override;
    void OnChoiceChanged(int id) override;

protected:
    void OnLoaded() override;

private:
    void EnableInfusionControls();
    void UpdateInfusion();
    // The ratio the step's water makes with the grain (in the display units), or none.
    std::string RatioText() const;
    void WriteRatio(const std::string& text);
    bool RatioTyped() const;

    CMashStepContext m_context;
    std::string m_ratioWritten;
    bool m_edited = false;    // the user changed something that the water depends on
    bool m_updating = false;
};

// Opens the step editor on a step with its context; true on OK (the step then holds the
// edits). The wx dialog in the program, a script in tests.
using MashStepDialogFn = std::function<bool(CMashStep& step, const CMashStepContext& context)>;

class CMashProfileEditor : public CFormPresenter<CMashProfile> {
public:
    // recipeMode: the profile of a recipe, whose grain weight comes from the recipe.
    CMashProfileEditor(CMashProfile& working, bool recipeMode = false, MashStepDialogFn editStep = {});
    void SetStepDialog(MashStepDialogFn editStep) { m_editStep = std::move(editStep); }
    bool IsRecipeMode() const { return m_recipeMode; }

    void OnTextChanged(int id) override;
    void OnClicked(int id) override;
    // A step row double-clicked (or activated with the keyboard).
    void OnStepActivated(int row);

    void AddStep();
    void EditStep(int row);
    void DeleteStep();
    void MoveStep(int direction);

protected:
    void OnLoaded() override;

private:
    void RefreshMashSteps(int select = -2);
    void EnableBatchSpargeControls(bool clear);

    bool m_recipeMode;
    MashStepDialogFn m_editStep;
    // Set once a change touched the steps: from then on the working copy's steps are
    // recomputed; until then the list shows a recomputed copy and the record keeps its bytes.
    bool m_stepsTouched = false;
};

// The rows of a step folder in the mash-step column set (the step lists of both editors).
std::vector<std::vector<std::string>> MashStepRows(const CMashProfile& profile);
