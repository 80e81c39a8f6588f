/*
 * Describes the hop, misc, yeast and water forms as tables of fields and adds the rules a table
 * cannot hold: price labels, rows shown or enabled by the record, and a unit that must be read
 * before its amount. Each table is built once, on first use, and shared by the editors of its
 * kind. The presenters hand their table and the working record to CFormPresenter, then react to
 * loading, to leaving a field and to a new choice. Hop prices are stored per ounce and converted
 * on the way in and out.
 */
#include "views/IngredientEditors.h"

#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"

namespace {

constexpr double kGramsPerOunce = 28.349523125;

std::string CurrencySymbol()
{
    return ReadCharArray(GetOptions().m_currencySymbol);
}

// Asked anew by the price lambdas at each exchange, so a change of the option takes effect in a
// table already built.
int HopUnit()
{
    return GetOptions().m_hopUnit;
}

CFieldTable<CHops> MakeHopTable()
{
    CFieldTable<CHops> t;
    const UnitSource hopUnit = UnitFrom(&COptions::m_hopUnit);
    t.Text(FIELD_NAME, &CHops::m_name, 78).Caption(0, "Name:");
    t.Text(CHops::FIELD_ORIGIN, &CHops::m_origin, 78).Caption(0, "Origin:");
    t.Choice(FIELD_TYPE, &CHops::m_hopType, CHops::GetTypeNames()).Caption(0, "Type:");
    t.Choice(CHops::FIELD_FORM, &CHops::m_form, CHops::GetFormNames()).Caption(0, "Form:");
    t.Weight(CHops::FIELD_WEIGHT, &CHops::m_amount, hopUnit)
        .Caption(IDC_ITEM_AMOUNT_CAPTION, "Weight:")
        .UnitLabel(IDC_ITEM_WEIGHT_UNIT)
        .RewriteOnLeave();
    // Shown per display unit; grams read as the price of 100 grams (see HopPriceShown).
    FieldSpec price;
    price.id = FIELD_UNIT_PRICE;
    price.kind = FieldKind::Price;
    // The record keeps the price per ounce. Both lambdas convert by the same unit option, so a
    // price that is shown and read back returns to the same value apart from rounding.
    t.Custom(price,
             [](const CHops& h) { FieldValue v; v.number = HopPriceShown(h.m_unitPrice, HopUnit()); return v; },
             [](CHops& h, const FieldValue& v) { h.m_unitPrice = HopPriceStored(v.number, HopUnit()); })
        .Caption(0, "Unit Price:")
        .UnitLabel(IDC_ITEM_PRICE_UNIT, " ")
        .RewriteOnLeave();
    FieldSpec use;
    use.id = IDC_HOP_USE;
    use.kind = FieldKind::Choice;
    use.names = CHops::GetUseNames();
    // The use goes through GetUseCode and SetUseCode, not through a plain member. A code of 0 or
    // less is not written, so the record then keeps the use it had.
    t.Custom(use, [](const CHops& h) { FieldValue v; v.integer = h.GetUseCode(); return v; },
             [](CHops& h, const FieldValue& v) { if (v.integer > 0) h.SetUseCode(v.integer); })
        .Caption(IDC_HOP_USE_CAPTION, "Hop Use:");
    t.Number(CHops::FIELD_BOIL, &CHops::m_boilTime, 0)
        .Caption(IDC_HOP_TIME_CAPTION, "Boil for")
        .UnitLabel(IDC_HOP_TIME_UNIT, "min")
        .RewriteOnLeave();
    t.Number(CHops::FIELD_DRY_HOP_TIME, &CHops::m_dryHopTime, 0)
        .Caption(IDC_HOP_DRY_HOP_CAPTION, "Dry Hop Time:")
        .UnitLabel(IDC_HOP_DAYS_CAPTION, "Days")  // an id of its own: hidden and disabled with the row
        .RewriteOnLeave();
    t.Number(CHops::FIELD_ALPHA, &CHops::m_alpha, 2).Caption(0, "Alpha:").UnitLabel(0, "%").RewriteOnLeave();
    t.Number(CHops::FIELD_BETA, &CHops::m_beta, 2).Caption(0, "Beta:").UnitLabel(0, "%").RewriteOnLeave();
    t.Number(CHops::FIELD_STABILITY, &CHops::m_hsi, 2)
        .Caption(0, "Stability (HSI):")
        .UnitLabel(0, "%")
        .RewriteOnLeave();
    t.Text(FIELD_NOTES, &CHops::m_notes, 254).Caption(0, "Notes:").MultiLine();
    return t;
}

CFieldTable<CMisc> MakeMiscTable()
{
    CFieldTable<CMisc> t;
    t.Text(FIELD_NAME, &CMisc::m_name, 94).Caption(0, "Name:");
    t.Choice(FIELD_TYPE, &CMisc::m_miscType, CMisc::GetTypeNames()).Caption(0, "Type:");
    t.Text(369, &CMisc::m_useFor, 126).Caption(0, "Use For:");
    // The unit comes before the amount: saving reads the amount in the unit chosen.
    t.Choice(IDC_MISC_AMOUNT_UNIT, &CMisc::m_amountUnit, CMisc::GetAmountUnitNames()).Caption(0, "Amount Unit:");
    FieldSpec amount;
    amount.id = IDC_MISC_AMOUNT;
    amount.kind = FieldKind::Text;
    // Exchanged as text rather than as a number, so that a unit word typed after the figure still
    // reaches ParseQuantity. The amount is parsed for m_amountUnit, so that member has to be up to
    // date first.
    t.Custom(amount,
             [](const CMisc& m) { FieldValue v; v.text = FormatNumber(m.m_amount, true, 2); return v; },
             [](CMisc& m, const FieldValue& v) { m.m_amount = CMisc::ParseQuantity(v.text, m.m_amountUnit); })
        .Caption(0, "Amount:")
        .RewriteOnLeave();
    t.Volume(IDC_MISC_BATCH, &CMisc::m_batchSize, UnitFrom(&COptions::m_batchVolumeUnit))
        .Caption(0, "for a batch of")
        .UnitLabel(IDC_MISC_BATCH_UNIT)
        .RewriteOnLeave();
    t.Number(IDC_MISC_INVENTORY, &CMisc::m_inventory, 2).Caption(0, "Inventory:").RewriteOnLeave();
    FieldSpec price;
    price.id = FIELD_UNIT_PRICE;
    price.kind = FieldKind::Price;
    t.Custom(price, [](const CMisc& m) { FieldValue v; v.number = m.m_unitPrice; return v; },
             [](CMisc& m, const FieldValue& v) { m.m_unitPrice = v.number; })
        .Caption(0, "Price:")
        .UnitLabel(IDC_ITEM_PRICE_UNIT, " ")
        .RewriteOnLeave();
    t.Choice(IDC_MISC_USE_IN, &CMisc::m_use, CMisc::GetUseNames()).Caption(0, "Use in:");
    t.Number(IDC_MISC_TIME, &CMisc::m_time, 1).Caption(0, "Time:").RewriteOnLeave();
    t.Choice(IDC_MISC_TIME_UNIT, &CMisc::m_timeUnit, CMisc::GetTimeUnitNames()).Caption(0, "Time Units:");
    t.Text(FIELD_NOTES, &CMisc::m_notes, 254).Caption(0, "Notes:").MultiLine();
    return t;
}

CFieldTable<CYeast> MakeYeastTable()
{
    CFieldTable<CYeast> t;
    const UnitSource temp = UnitFrom(&COptions::m_temperatureUnit);
    t.Text(FIELD_NAME, &CYeast::m_name, 127).Caption(0, "Name:");
    t.Text(318, &CYeast::m_laboratory, 63).Caption(0, "Laboratory:");
    t.Text(319, &CYeast::m_productId, 63).Caption(0, "Product ID:");
    t.Choice(FIELD_TYPE, &CYeast::m_yeastType, CYeast::GetTypeNames()).Caption(0, "Type:");
    t.Choice(320, &CYeast::m_form, CYeast::GetFormNames()).Caption(0, "Form:");
    t.Choice(321, &CYeast::m_flocculation, CYeast::GetFlocculationNames()).Caption(0, "Flocculation:");
    t.Number(322, &CYeast::m_attenuation, 1).Caption(0, "Avg Attenuation:").UnitLabel(0, "%").RewriteOnLeave();
    t.Temperature(323, &CYeast::m_minTemperature, temp).Caption(0, "Min Temp:").UnitLabel(141).RewriteOnLeave();
    t.Temperature(324, &CYeast::m_maxTemperature, temp).Caption(0, "Max Temp:").UnitLabel(328).RewriteOnLeave();
    FieldSpec amount;
    amount.id = IDC_YEAST_AMOUNT;
    amount.kind = FieldKind::Number;
    amount.decimals = 0;
    // One control serves two members: the amount of a recipe's yeast or the stock of a table
    // yeast. Reading and writing must test m_inRecipe alike, or an edit would land in the other
    // member.
    t.Custom(amount,
             [](const CYeast& y) { FieldValue v; v.number = y.m_inRecipe ? y.m_amount : y.m_inventory; return v; },
             [](CYeast& y, const FieldValue& v) { (y.m_inRecipe ? y.m_amount : y.m_inventory) = v.number; })
        .Caption(IDC_ITEM_AMOUNT_CAPTION, "Inventory:")
        .UnitLabel(IDC_YEAST_PKGS, "Pkgs")
        .RewriteOnLeave();
    t.Price(FIELD_UNIT_PRICE, &CYeast::m_unitPrice).Caption(0, "Price:").UnitLabel(IDC_ITEM_PRICE_UNIT, " ").RewriteOnLeave();
    t.Volume(705, &CYeast::m_starterSize, UnitFrom(&COptions::m_yeastUnit))
        .Caption(0, "Starter Size:")
        .UnitLabel(IDC_ITEM_WEIGHT_UNIT)
        .RewriteOnLeave();
    t.Check(326, &CYeast::m_useStarter).Caption(0, "Use Starter");
    t.Check(635, &CYeast::m_addToSecondary).Caption(0, "Add to Secondary");
    t.Integer(703, &CYeast::m_timesCultured).Caption(0, "Times Cultured:").RewriteOnLeave();
    t.Integer(704, &CYeast::m_maxReuse).Caption(0, "Max Reuse:").RewriteOnLeave();
    t.Date(706, &CYeast::m_lastCultured).Caption(0, "Last Cultured:");
    t.Text(325, &CYeast::m_bestFor, 191).Caption(0, "Best For:");
    // 255 characters and the terminator fill the 256-byte notes exactly.
    static_assert(sizeof(CYeast::m_notes) >= 256);
    t.Text(FIELD_NOTES, &CYeast::m_notes, 255).Caption(0, "Notes:").MultiLine();
    return t;
}

// Salt additions are stored in ounces and always shown in grams with one decimal.
void AddSalt(CFieldTable<CWater>& t, int id, double CWater::* member, const char* caption)
{
    FieldSpec s;
    // The unit label takes the id after the field's, so callers must leave that number free:
    // gypsum at 432 also uses 433.
    s.id = id;
    s.kind = FieldKind::Number;
    s.decimals = 1;
    // The lambdas live on in the table after this call, so the member pointer is captured by
    // value. A stored 0.5 ounce reads 14.2 grams, and typing 14.2 stores about 0.5009 ounce.
    t.Custom(s, [member](const CWater& w) { FieldValue v; v.number = w.*member * kGramsPerOunce; return v; },
             [member](CWater& w, const FieldValue& v) { w.*member = v.number / kGramsPerOunce; })
        .Caption(0, caption)
        .UnitLabel(id + 1, "Gm")
        .Group(2, "Salt Additions")
        .RewriteOnLeave();
}

CFieldTable<CWater> MakeWaterTable()
{
    CFieldTable<CWater> t;
    t.Text(FIELD_NAME, &CWater::m_name, 94).Caption(0, "Name:");
    t.Number(350, &CWater::m_ph, 1).Caption(0, "PH:").RewriteOnLeave();
    const struct {
        int id;
        double CWater::* member;
        const char* caption;
    } ions[] = {
        {344, &CWater::m_calcium, "Calcium (Ca):"},       {345, &CWater::m_magnesium, "Magnesium (Mg):"},
        {346, &CWater::m_sodium, "Sodium (Na):"},         {347, &CWater::m_sulfate, "Sulfate (SO4):"},
        {348, &CWater::m_chloride, "Chloride (Cl):"},     {349, &CWater::m_bicarbonate, "Bicarbonate (HCO3):"},
    };
    for (const auto& ion : ions)
        t.Number(ion.id, ion.member, 1).Caption(0, ion.caption).UnitLabel(0, "ppm").Group(1, "Ions").RewriteOnLeave();
    AddSalt(t, 432, &CWater::m_gypsum, "Gypsum (CaSO4):");
    AddSalt(t, 436, &CWater::m_salt, "Table Salt (NaCl):");
    AddSalt(t, 440, &CWater::m_epsom, "Epsom Salt (MgSO4):");
    AddSalt(t, 444, &CWater::m_calciumChloride, "Calcium Chloride (CaCl):");
    AddSalt(t, 448, &CWater::m_bakingSoda, "Baking Soda (NaHCO3):");
    AddSalt(t, 452, &CWater::m_chalk, "Chalk (CaCO3):");
    t.Volume(IDC_WATER_BATCH, &CWater::m_amount, UnitFrom(&COptions::m_batchVolumeUnit))
        .Caption(0, "for Batch Volume:")
        .UnitLabel(IDC_WATER_BATCH_UNIT)
        .Group(2, "Salt Additions")
        .RewriteOnLeave();
    t.Text(FIELD_NOTES, &CWater::m_notes, 254).Caption(0, "Notes:").MultiLine();
    return t;
}

}  // namespace

// Grams are priced by the hundred: 2.00 per ounce is 2.00 / 28.3495 x 100, about 7.05. A unit of
// 16 ounces shows 32.00. An option of 0 or less counts as ounces, and CHopEditor::ShowPriceLabel
// falls back the same way, so that figure and label agree.
double HopPriceShown(double perOunce, int hopUnit)
{
    if (hopUnit == UNIT_GM)
        return perOunce / kGramsPerOunce * 100.0;
    if (hopUnit <= 0 || hopUnit == UNIT_OZ)
        return perOunce;
    // Price per display unit: the price of one display unit's worth of ounces.
    return perOunce * ConvertQuantity(Quantity::Weight, 1.0, hopUnit, UNIT_OZ);
}

// The inverse of HopPriceShown, with the same three cases: 7.05 per 100 grams is stored as 7.05 x
// 0.01 x 28.3495, about 2.00 per ounce. Both must change together, or opening and saving a hop
// would alter its price.
double HopPriceStored(double shown, int hopUnit)
{
    if (hopUnit == UNIT_GM)
        return shown * 0.01 * kGramsPerOunce;
    if (hopUnit <= 0 || hopUnit == UNIT_OZ)
        return shown;
    const double ounces = ConvertQuantity(Quantity::Weight, 1.0, hopUnit, UNIT_OZ);
    // A unit that gives no ounces would mean a division by zero; the typed figure is then kept
    // unconverted.
    return ounces > 0 ? shown / ounces : shown;
}

const CFieldTable<CHops>& HopEditorTable()
{
    static const CFieldTable<CHops> table = MakeHopTable();
    return table;
}
const CFieldTable<CMisc>& MiscEditorTable()
{
    static const CFieldTable<CMisc> table = MakeMiscTable();
    return table;
}
const CFieldTable<CYeast>& YeastEditorTable()
{
    static const CFieldTable<CYeast> table = MakeYeastTable();
    return table;
}
const CFieldTable<CWater>& WaterEditorTable()
{
    static const CFieldTable<CWater> table = MakeWaterTable();
    return table;
}

// ---- hops

CHopEditor::CHopEditor(CHops& working) : CFormPresenter<CHops>(HopEditorTable(), working) {}

// A hop that is no addition has no use or times to edit, so those rows are hidden and the weight
// is captioned as stock. Labels are set only after HasControl, because a form may lack the
// control.
void CHopEditor::OnLoaded()
{
    const bool addition = Working().IsAddition();
    if (Form().HasControl(IDC_ITEM_AMOUNT_CAPTION))
        Form().SetLabel(IDC_ITEM_AMOUNT_CAPTION, addition ? "Weight:" : "Inventory:");
    ShowRow(IDC_HOP_USE, addition);
    ShowRow(CHops::FIELD_BOIL, addition);
    ShowRow(CHops::FIELD_DRY_HOP_TIME, addition);
    ShowPriceLabel();
    EnableUseControls();
}

void CHopEditor::ShowPriceLabel()
{
    if (!Form().HasControl(IDC_ITEM_PRICE_UNIT))
        return;
    const int unit = HopUnit();
    std::string name = unit == UNIT_GM ? std::string("cg") : COptions::GetUnitName(unit > 0 ? unit : UNIT_OZ);
    Form().SetLabel(IDC_ITEM_PRICE_UNIT, CurrencySymbol() + "/" + name);
}

// Goes by the working record, not by the combo, so a new choice has to be read into the record
// first. A dry hop enables the days and disables the boil time; any other use does the reverse. An
// aroma hop uses the boil row under the caption "Steep for".
void CHopEditor::EnableUseControls()
{
    const CHops& h = Working();
    if (Form().HasControl(IDC_HOP_TIME_CAPTION))
        Form().SetLabel(IDC_HOP_TIME_CAPTION, h.m_aroma ? "Steep for" : "Boil for");
    const bool dry = h.m_dryHop != 0;
    EnableRow(CHops::FIELD_DRY_HOP_TIME, dry);
    EnableRow(CHops::FIELD_BOIL, !dry);
}

void CHopEditor::OnLeave(int id)
{
    CFormPresenter<CHops>::OnLeave(id);
    if (id == FIELD_UNIT_PRICE)
        ShowPriceLabel();
}

void CHopEditor::OnChoiceChanged(int id)
{
    if (id != IDC_HOP_USE)
        return;
    // Puts the combo's choice into the working record, where EnableUseControls looks; without it
    // the rows would follow the former use.
    ReadRow(IDC_HOP_USE);
    EnableUseControls();
}

// ---- misc

CMiscEditor::CMiscEditor(CMisc& working) : CFormPresenter<CMisc>(MiscEditorTable(), working) {}

void CMiscEditor::OnLoaded()
{
    ShowPriceLabel();
}

void CMiscEditor::ShowPriceLabel()
{
    if (!Form().HasControl(IDC_ITEM_PRICE_UNIT))
        return;
    const char* const* names = CMisc::GetAmountUnitNames();
    const int unit = Working().m_amountUnit;
    // The name list ends with a null and its first entry is not counted: with three units after
    // it, count stops at 3. A unit outside 1 to count leaves the part after the slash empty
    // instead of reading beyond the list.
    int count = 0;
    while (names[count + 1])
        ++count;
    const std::string unitName = unit >= 1 && unit <= count ? names[unit] : "";
    Form().SetLabel(IDC_ITEM_PRICE_UNIT, " " + CurrencySymbol() + "/" + unitName);
}

void CMiscEditor::OnLeave(int id)
{
    if (id == IDC_MISC_AMOUNT) {
        // The amount is read in the unit the combo shows now.
        ReadRow(IDC_MISC_AMOUNT_UNIT);
        // An untouched amount is not parsed again, so digits the text does not show are not lost
        // by merely passing through the field. A changed one is parsed and written back, which
        // replaces a typed unit word by the converted number.
        if (IsChanged(IDC_MISC_AMOUNT)) {
            ReadRow(IDC_MISC_AMOUNT);
            WriteRow(IDC_MISC_AMOUNT);
        }
        return;
    }
    CFormPresenter<CMisc>::OnLeave(id);
    if (id == FIELD_UNIT_PRICE)
        ShowPriceLabel();
}

void CMiscEditor::OnChoiceChanged(int id)
{
    if (id != IDC_MISC_AMOUNT_UNIT)
        return;
    // The label takes its unit from the record, so the choice is read before ShowPriceLabel runs.
    // The amount in the record is left as it is, not converted.
    ReadRow(IDC_MISC_AMOUNT_UNIT);
    ShowPriceLabel();
}

// ---- yeast

CYeastEditor::CYeastEditor(CYeast& working) : CFormPresenter<CYeast>(YeastEditorTable(), working) {}

void CYeastEditor::OnLeave(int id)
{
    CFormPresenter<CYeast>::OnLeave(id);
    // OnLoaded only sets labels, so it can run again here to put the price unit back after the
    // base class has handled the field.
    if (id == FIELD_UNIT_PRICE)
        OnLoaded();
}

void CYeastEditor::OnLoaded()
{
    // The caption follows the same m_inRecipe test that picks the member in the table, so it names
    // the number shown.
    if (Form().HasControl(IDC_ITEM_AMOUNT_CAPTION))
        Form().SetLabel(IDC_ITEM_AMOUNT_CAPTION, Working().m_inRecipe ? "Amount:" : "Inventory:");
    if (Form().HasControl(IDC_ITEM_PRICE_UNIT))
        Form().SetLabel(IDC_ITEM_PRICE_UNIT, CurrencySymbol() + "/Pkg");
}

// ---- water

CWaterEditor::CWaterEditor(CWater& working) : CFormPresenter<CWater>(WaterEditorTable(), working) {}
