// The hop, miscellaneous, yeast and water editors: each is a field table and a presenter with
// the kind's own rules on the common form machinery. The wx dialogs
// (views/ui/IngredientDialogs.*) build their controls from these tables.
#pragma once

#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "views/FormPresenter.h"

// Control ids beyond the records' field ids (captions, unit labels).
enum IngredientDialogIds : int {
    IDD_HOPS = 211,
    IDD_YEAST = 327,
    IDD_WATER = 351,
    IDD_MISC = 370,
    IDC_ITEM_WEIGHT_UNIT = 230,
    IDC_ITEM_AMOUNT_CAPTION = 313,
    IDC_ITEM_PRICE_UNIT = 987,
    IDC_HOP_USE = 668,
    IDC_HOP_USE_CAPTION = 681,
    IDC_HOP_TIME_CAPTION = 314,
    IDC_HOP_TIME_UNIT = 315,
    IDC_HOP_DRY_HOP_CAPTION = 525,
    IDC_HOP_DAYS_CAPTION = 526,
    IDC_MISC_AMOUNT = 284,
    IDC_MISC_AMOUNT_UNIT = 368,
    IDC_MISC_BATCH = 158,
    IDC_MISC_BATCH_UNIT = 159,
    IDC_MISC_INVENTORY = 316,
    IDC_MISC_USE_IN = 366,
    IDC_MISC_TIME = 367,
    IDC_MISC_TIME_UNIT = 315,
    IDC_YEAST_AMOUNT = 316,
    IDC_YEAST_PKGS = 231,
    IDC_WATER_BATCH = 158,
    IDC_WATER_BATCH_UNIT = 159,
};

// Hop prices are stored per ounce; with grams as the hop unit they are shown per 100 grams.
double HopPriceShown(double perOunce, int hopUnit);
double HopPriceStored(double shown, int hopUnit);

const CFieldTable<CHops>& HopEditorTable();
const CFieldTable<CMisc>& MiscEditorTable();
const CFieldTable<CYeast>& YeastEditorTable();
const CFieldTable<CWater>& WaterEditorTable();

// A table hop (time below 0) shows its stock and no use controls; a recipe hop shows its
// weight, its use and either the boil (steep) time or the dry-hop days by that use.
class CHopEditor : public CFormPresenter<CHops> {
public:
    explicit CHopEditor(CHops& working);
    void OnLeave(int id) override;
    void OnChoiceChanged(int id) override;

protected:
    void OnLoaded() override;

private:
    void EnableUseControls();
    void ShowPriceLabel();
};

// The amount is typed in the chosen amount unit, a unit word after the number converted.
class CMiscEditor : public CFormPresenter<CMisc> {
public:
    explicit CMiscEditor(CMisc& working);
    void OnLeave(int id) override;
    void OnChoiceChanged(int id) override;

protected:
    void OnLoaded() override;

private:
    void ShowPriceLabel();
};

// A recipe yeast shows its amount in packages, a table yeast its inventory.
class CYeastEditor : public CFormPresenter<CYeast> {
public:
    explicit CYeastEditor(CYeast& working);
    void OnLeave(int id) override;

protected:
    void OnLoaded() override;
};

class CWaterEditor : public CFormPresenter<CWater> {
public:
    explicit CWaterEditor(CWater& working);
};
