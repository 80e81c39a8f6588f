// The fermentable editor ("Grain, Extracts, Sugars"): its field table and the presenter
// with the fermentable's own rules. The potential and the yield are kept in step while
// typing; a recipe's liquid or dry extract can be a late extract (boiled only its last
// minutes) instead of a must-mash grain; only the fields that apply to the chosen type are
// enabled. The wx dialog (views/ui/GrainDialog.*) builds its controls from GrainEditorTable().
#pragma once

#include "records/Grain.h"
#include "views/FormPresenter.h"

// Control ids beyond the record's field ids (captions, unit labels, groups).
enum GrainDialogIds : int {
    IDD_GRAIN = 222,
    IDC_GRAIN_WEIGHT_UNIT = 230,
    IDC_GRAIN_AMOUNT_CAPTION = 313,
    IDC_GRAIN_POTENTIAL_UNIT = 142,
    IDC_GRAIN_COLOR_UNIT = 669,
    IDC_GRAIN_HOP_WEIGHT_UNIT = 170,
    IDC_GRAIN_PRICE_UNIT = 987,
    IDC_GRAIN_LATE_EXTRACT = 956,
    IDC_GRAIN_LATE_UNIT = 957,
    IDC_GRAIN_LATE_CAPTION = 958,
    IDC_GRAIN_LATE_GROUP = 959,
    IDC_GRAIN_SUBSTITUTE_CAPTION = 899,
    IDC_GRAIN_HOP_GROUP = 482,
    IDC_GRAIN_PER_EXTRACT_UNIT = 481,
    // Captions and unit labels of the grain-only numbers, 379..386.
    IDC_GRAIN_COARSE_CAPTION = 379,
    IDC_GRAIN_COARSE_UNIT = 380,
    IDC_GRAIN_MOISTURE_CAPTION = 381,
    IDC_GRAIN_MOISTURE_UNIT = 382,
    IDC_GRAIN_DP_CAPTION = 383,
    IDC_GRAIN_DP_UNIT = 384,
    IDC_GRAIN_PROTEIN_CAPTION = 385,
    IDC_GRAIN_PROTEIN_UNIT = 386,
    // Captions of the hopped-extract group, 483..488.
    IDC_GRAIN_ALPHA_CAPTION = 483,
    IDC_GRAIN_ALPHA_UNIT = 484,
    IDC_GRAIN_HOP_WEIGHT_CAPTION = 485,
    IDC_GRAIN_HOP_BOIL_CAPTION = 486,
    IDC_GRAIN_HOP_BOIL_UNIT = 487,
    IDC_GRAIN_PER_EXTRACT_CAPTION = 488,
};

// yield (percent) to potential (SG): 1 + 0.00046 x yield.
double YieldToPotential(double yield);
// potential (SG) to yield (percent), held to 0..100.
double PotentialToYield(double sg);

// The editor's field table (every control of the dialog that exchanges a value).
const CFieldTable<CGrain>& GrainEditorTable();

class CGrainEditor : public CFormPresenter<CGrain> {
public:
    explicit CGrainEditor(CGrain& working);

    // Whether the late-extract controls replace "Must Mash": a recipe's liquid or dry extract.
    bool IsLateExtractCase() const;

    void OnTextChanged(int id) override;
    void OnLeave(int id) override;
    void OnClicked(int id) override;
    void OnChoiceChanged(int id) override;

protected:
    void OnLoaded() override;
    FormCheck OnSave() override;

private:
    void ShowLateExtract();
    // Enabling by type; grain says whether the grain-only fields apply.
    void ApplyEnabling(bool grain);
    int CurrentType() const;
};
