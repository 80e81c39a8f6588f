// The equipment and shopping item editors on a fake form: open-then-OK keeps every byte and
// Cancel leaves the record; the equipment's material match, its volumes recomputed while
// typing and the shrinkage of every cooling loss; the shopping entry's price labels, its text
// limits and an entry filled from a chosen ingredient through the document.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>

#include "app/Document.h"
#include "model/ItemFilter.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Yeast.h"
#include "support/FakeForm.h"
#include "views/ChooserModel.h"
#include "views/EquipmentEditor.h"
#include "views/ShoppingItemEditor.h"

namespace {

// Drives both editors through a fake form by typing, leaving, choosing and clicking, then reads
// the box texts and, after Ok, the working copy. Volumes are stored in fluid ounces and shown in
// the unit set in the global options, so each test first creates a UnitsGuard that fixes the units
// and currency its expected texts depend on. The recurring rule is that a value the user did not
// touch keeps its exact stored bits, however its box rounds it.
constexpr double kFlOzPerGal = 128;

// Fixes the global units and currency for one test. The default member initializers read the old
// settings before the constructor body overwrites them, and o has to be declared first because the
// others read through it. The destructor writes the old values back, also when an ASSERT leaves
// the test early.
struct UnitsGuard {
    COptions& o = GetOptions();
    int batch = o.m_batchVolumeUnit, grain = o.m_grainUnit, hop = o.m_hopUnit;
    int decimals = o.m_currencyDecimals;
    std::string symbol = ReadCharArray(o.m_currencySymbol);
    UnitsGuard()
    {
        o.m_batchVolumeUnit = UNIT_GAL;
        o.m_grainUnit = UNIT_LB;
        o.m_hopUnit = UNIT_OZ;
        o.m_currencyDecimals = 2;
        CopyToCharArray(o.m_currencySymbol, "$");
    }
    ~UnitsGuard()
    {
        o.m_batchVolumeUnit = batch;
        o.m_grainUnit = grain;
        o.m_hopUnit = hop;
        o.m_currencyDecimals = decimals;
        CopyToCharArray(o.m_currencySymbol, symbol);
    }
};

// Opens an editor on a copy of the record. The member order matters: editor holds on to working
// and form points to editor, so they must be built in that order. The controls must exist on the
// form before Attach and Load reach for them.
template <class T, class E>
struct Editor {
    T working;
    E editor{working};
    FakeForm form{&editor};
    explicit Editor(const T& record, CMaltquillDoc* doc = nullptr)
    {
        working.CopyFrom(&record);
        for (const auto& row : editor.Table().Rows()) {
            form.AddControls({row.spec.id});
            // A row may also name a caption control and a unit label; zero means it has none.
            if (row.spec.captionId)
                form.AddControls({row.spec.captionId});
            if (row.spec.unitLabel)
                form.AddControls({row.spec.unitLabel});
        }
        // Only the shopping editor takes a document, so the call is compiled for that type alone
        // and doc is ignored for equipment. It is set before Load, as the editor may need it from
        // then on.
        if constexpr (std::is_same_v<E, CShoppingItemEditor>)
            editor.SetDocument(doc);
        editor.Attach(&form);
        editor.Load();
    }
    const std::string& Text(int id) { return form.At(id).text; }
};

using EquipEditor = Editor<CEquipment, CEquipmentEditor>;
using ShopEditor = Editor<CShoppingItem, CShoppingItemEditor>;

// Values that no display text holds exactly.
CEquipment OddEquipment(bool autoBoil)
{
    CEquipment e;
    CopyToCharArray(e.m_name, "Odd Kettle");
    CopyToCharArray(e.m_notes, "line one\r\nline two");
    e.m_tunVolume = 1234.5678;
    e.m_tunWeight = 123.4567;
    e.m_tunSpecificHeat = 0.1205;
    e.m_lauterDeadspace = 12.3456;
    e.m_kettleTopUp = 7.654321;
    e.m_boilVolume = 777.7777;  // not what the other values give
    e.m_evaporationRate = 9.876;
    e.m_trubLoss = 33.333;
    e.m_fermenterTopUp = 1.23456;
    e.m_batchSize = 641.2345;
    e.m_boilTime = 62.5;
    e.m_hopUtilization = 97.654;
    e.m_coolingLoss = 4.321;
    e.m_calcBoilVolume = autoBoil ? 1 : 0;
    return e;
}

// 5 gallons, 4 % cooling loss, 10 % an hour over an hour, no other losses.
CEquipment PlainEquipment(bool autoBoil)
{
    CEquipment e;
    // 5 x 128 = 640 fluid ounces, the stored form of 5 gallons.
    e.m_batchSize = 5 * kFlOzPerGal;
    e.m_coolingLoss = 4;
    e.m_evaporationRate = 10;
    e.m_boilTime = 60;
    e.m_trubLoss = 0;
    e.m_fermenterTopUp = 0;
    e.m_calcBoilVolume = autoBoil ? 1 : 0;
    return e;
}

// The numbers carry more decimals than their boxes show, such as 1.23456 shown as 1.23, so reading
// a box back into the record without an edit would change its bytes.
CShoppingItem OddShoppingItem()
{
    CShoppingItem s;
    CopyToCharArray(s.m_name, "Bottle caps");
    CopyToCharArray(s.m_unitText, "bags");
    CopyToCharArray(s.m_notes, "gold\r\nsilver");
    s.m_category = SHOP_EQUIPMENT;
    s.m_amount = 2.345678;
    s.m_inventory = 1.23456;
    s.m_unitPrice = 1.256789;
    return s;
}

// Leaves every control without typing, which may rewrite its text but must not count as an edit.
// Ok then has to give back the record's exact bytes.
template <class T, class E>
void ExpectOpenThenOkKeepsBytes(const T& record, const char* what)
{
    Editor<T, E> e(record);
    for (const auto& row : e.editor.Table().Rows())
        e.form.Leave(row.spec.id);
    EXPECT_TRUE(e.editor.Ok()) << what;
    EXPECT_EQ(e.working.GetBlockBytes(), record.GetBlockBytes()) << what;

    // The working copy takes every edit; the record the editor was opened on none.
    const auto bytes = record.GetBlockBytes();
    Editor<T, E> cancelled(record);
    cancelled.form.Type(FIELD_NAME, "typed but cancelled");
    cancelled.form.Type(158, "9");
    cancelled.form.Type(284, "9");
    EXPECT_EQ(record.GetBlockBytes(), bytes) << what;
}

}  // namespace

TEST(EquipmentShoppingEditors, OpenThenOkKeepsEveryByteAndCancelLeavesTheRecord)
{
    UnitsGuard units;
    // Litres add a unit conversion between the stored fluid ounces and the box, where a round trip
    // through text would lose digits.
    for (int unit : {UNIT_GAL, UNIT_L}) {
        GetOptions().m_batchVolumeUnit = unit;
        // The stored 777.7777 is not what the formula gives, yet with the flag set and nothing
        // edited it must survive Ok.
        ExpectOpenThenOkKeepsBytes<CEquipment, CEquipmentEditor>(OddEquipment(true), "auto boil");
        ExpectOpenThenOkKeepsBytes<CEquipment, CEquipmentEditor>(OddEquipment(false), "boil as stored");
    }
    ExpectOpenThenOkKeepsBytes<CShoppingItem, CShoppingItemEditor>(OddShoppingItem(), "shopping item");
    CShoppingItem total = OddShoppingItem();
    total.m_category = SHOP_TOTAL_COST;
    ExpectOpenThenOkKeepsBytes<CShoppingItem, CShoppingItemEditor>(total, "total-cost row");
}

TEST(EquipmentEditor, TheMaterialIsMatchedWithinATenthOfAPercentAndFillsTheHeatCapacity)
{
    UnitsGuard units;
    // 0.1205 and 0.1195 are 0.001 apart and still give the same material, while 0.125 is too far
    // off and falls to TUN_MATERIAL_OTHER, as does zero.
    const struct {
        double stored;
        int material;
    } cases[] = {
        {0.1205, 1}, {0.1195, 1}, {0.125, TUN_MATERIAL_OTHER}, {0.3, 2}, {0.0925, 3},
        {0.2155, 4}, {0.2, 5}, {0.0, TUN_MATERIAL_OTHER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(TunMaterialFor(c.stored), c.material);
        CEquipment profile = PlainEquipment(false);
        profile.m_tunSpecificHeat = c.stored;
        EquipEditor e(profile);
        // Materials count from 1 and list entries from 0, so material 3 is choice 2. The name
        // table is indexed by the material number itself.
        EXPECT_EQ(e.form.At(IDC_EQUIP_MATERIAL).choice, c.material - 1);
        EXPECT_EQ(e.form.At(IDC_EQUIP_MATERIAL).entries.at(size_t(c.material - 1)),
                  TunMaterialNames()[c.material]);
    }

    CEquipment profile = PlainEquipment(false);
    profile.m_tunSpecificHeat = 0.125;
    EquipEditor e(profile);
    EXPECT_EQ(e.Text(IDC_EQUIP_HEAT_CAPACITY), "0.125");
    // Choosing a listed material writes its heat capacity into the box, replacing the 0.125 that
    // matched none.
    e.form.Choose(IDC_EQUIP_MATERIAL, 3 - 1);  // copper
    EXPECT_EQ(e.Text(IDC_EQUIP_HEAT_CAPACITY), "0.092");
    e.form.Type(IDC_EQUIP_HEAT_CAPACITY, "0.4");
    e.form.Choose(IDC_EQUIP_MATERIAL, TUN_MATERIAL_OTHER - 1);  // leaves the typed value
    EXPECT_EQ(e.Text(IDC_EQUIP_HEAT_CAPACITY), "0.4");
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_DOUBLE_EQ(e.working.m_tunSpecificHeat, 0.4);
    // The form stays usable after Ok, so a second choice and a second Ok must replace the 0.4
    // stored just before.
    e.form.Choose(IDC_EQUIP_MATERIAL, 5 - 1);  // Pyrex, stored exactly
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_DOUBLE_EQ(e.working.m_tunSpecificHeat, 0.2);
}

TEST(EquipmentEditor, AutoCalcBoilFollowsEveryKeystrokeAndClearingItKeepsTheLastValue)
{
    UnitsGuard units;
    // The flag is set, so the boil volume box is an output: disabled and refilled from the other
    // values.
    EquipEditor e(PlainEquipment(true));
    // Opening: 5 gal + 5 x 4/96 shrinkage, boiled down by 10 %: 5.2083 / 0.9.
    EXPECT_FALSE(e.form.At(IDC_EQUIP_BOIL_VOLUME).enabled);
    EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_VOLUME), "5.79");
    EXPECT_EQ(e.Text(IDC_EQUIP_SHRINKAGE), "0.21");
    EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_OFF), "0.58");
    EXPECT_EQ(e.form.At(IDC_EQUIP_SHRINKAGE_UNIT).label, "gal");
    EXPECT_EQ(e.form.At(IDC_EQUIP_BOIL_OFF_UNIT).label, "gal");

    struct Step {
        int id;
        const char* typed;
        const char* boil;
        const char* boilOff;
        const char* shrinkage;
    };
    // The steps build on each other, because one editor runs through all of them. After "6 + 2"
    // the batch stays 8: without cooling loss 8 / 0.9 = 8.89, at 20 % an hour 8 / 0.8 = 10, and
    // over 30 minutes that rate takes only 10 %, so 8.89 again. One gallon of trub then gives 9 /
    // 0.9 = 10.
    const Step steps[] = {
        {IDC_EQUIP_BATCH, "6", "6.94", "0.69", "0.25"},          // 6.25 / 0.9
        {IDC_EQUIP_BATCH, "6 + 2", "9.26", "0.93", "0.33"},       // arithmetic while typing
        {IDC_EQUIP_COOLING_LOSS, "0", "8.89", "0.89", "0.00"},
        {IDC_EQUIP_EVAPORATION, "20", "10.00", "2.00", "0.00"},
        {IDC_EQUIP_BOIL_TIME, "30", "8.89", "0.89", "0.00"},
        {IDC_EQUIP_TRUB, "1", "10.00", "1.00", "0.00"},
        {IDC_EQUIP_FERMENTER_TOP_UP, "3", "6.67", "0.67", "0.00"},  // (8 + 1 - 3) / 0.9
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        e.form.Type(s.id, s.typed);
        EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_VOLUME), s.boil);
        EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_OFF), s.boilOff);
        EXPECT_EQ(e.Text(IDC_EQUIP_SHRINKAGE), s.shrinkage);
    }

    // Clearing the flag enables the box with its last value; the volumes still follow.
    e.form.Click(IDC_EQUIP_AUTO_BOIL);
    EXPECT_TRUE(e.form.At(IDC_EQUIP_BOIL_VOLUME).enabled);
    // The boil-off is worked out from the batch and losses, not from the boil volume box. The end
    // of boil is 5 + 1 - 3 = 3 gallons, and 3 / 0.9 - 3 = 0.33, while a tenth of the kept 6.67
    // would be 0.67.
    e.form.Type(IDC_EQUIP_BATCH, "5");
    EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_VOLUME), "6.67");
    EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_OFF), "0.33");  // 3 gal end of boil, 10 % over 30 min
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_EQ(e.working.m_calcBoilVolume, 0);
    // 6 / 0.9 gallons is 853.33 fluid ounces, while the shown 6.67 would give 853.76, so the tight
    // tolerance tells the two apart.
    EXPECT_NEAR(e.working.m_boilVolume, 6.0 / 0.9 * kFlOzPerGal, 1e-9);  // exact, not the text
    EXPECT_DOUBLE_EQ(e.working.m_batchSize, 5 * kFlOzPerGal);
}

TEST(EquipmentEditor, AStaleBoilVolumeIsShownComputedAndStoredOnlyOnceTheUserEdits)
{
    UnitsGuard units;
    CEquipment stale = PlainEquipment(true);
    // The stored 3 gallons contradict the 5.79 that the other values give with the flag set.
    stale.m_boilVolume = 3 * kFlOzPerGal;
    {
        EquipEditor e(stale);
        EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_VOLUME), "5.79");
        ASSERT_TRUE(e.editor.Ok());
        // Showing the computed volume is not an edit, so the contradicting 3 gallons are still
        // stored after Ok.
        EXPECT_EQ(e.working.GetBlockBytes(), stale.GetBlockBytes());
    }
    {
        // Clearing the flag keeps the value the box showed.
        EquipEditor e(stale);
        // The click is an edit: the computed 5.787 gallons now replace the stored 3, at full
        // precision rather than as the shown 5.79.
        e.form.Click(IDC_EQUIP_AUTO_BOIL);
        EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_VOLUME), "5.79");
        ASSERT_TRUE(e.editor.Ok());
        EXPECT_NEAR(e.working.m_boilVolume, 5 * 100.0 / 96 / 0.9 * kFlOzPerGal, 1e-9);
    }
    {
        // Without the flag the stored value stays, and setting it computes at once.
        CEquipment manual = stale;
        manual.m_calcBoilVolume = 0;
        EquipEditor e(manual);
        EXPECT_TRUE(e.form.At(IDC_EQUIP_BOIL_VOLUME).enabled);
        EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_VOLUME), "3.00");
        // Setting the flag disables the box and replaces the 3.00 at once, without waiting for
        // another field to change.
        e.form.Click(IDC_EQUIP_AUTO_BOIL);
        EXPECT_FALSE(e.form.At(IDC_EQUIP_BOIL_VOLUME).enabled);
        EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_VOLUME), "5.79");
        ASSERT_TRUE(e.editor.Ok());
        EXPECT_EQ(e.working.m_calcBoilVolume, 1);
    }
}

TEST(EquipmentEditor, ShrinkageOfEveryCoolingLossStaysFinite)
{
    UnitsGuard units;
    // Shrinkage is batch x loss / (100 - loss): 99 gives 5 x 99 / 1 = 495, and (5 + 495) / 0.9 =
    // 555.56. At 100 the divisor is zero and at 150 it is negative, so from 100 on the loss counts
    // as none and the boil is 5 / 0.9 = 5.56.
    const struct {
        const char* loss;
        const char* shrinkage;
        const char* boil;
    } cases[] = {
        {"4", "0.21", "5.79"},   // 5 x 4 / 96 gallons
        {"0", "0.00", "5.56"},
        {"99", "495.00", "555.56"},
        {"100", "0.00", "5.56"},  // no loss of all of it can be made up: none is counted
        {"150", "0.00", "5.56"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loss);
        EquipEditor e(PlainEquipment(true));
        e.form.TypeAndLeave(IDC_EQUIP_COOLING_LOSS, c.loss);
        EXPECT_EQ(e.Text(IDC_EQUIP_SHRINKAGE), c.shrinkage);
        EXPECT_EQ(e.Text(IDC_EQUIP_BOIL_VOLUME), c.boil);
        ASSERT_TRUE(e.editor.Ok());
        // An infinite or NaN volume would be stored in the record and spread to whatever is
        // calculated from it, so the stored value is checked as well as the text.
        EXPECT_TRUE(std::isfinite(e.working.m_boilVolume));
    }
}

TEST(EquipmentShoppingEditors, LeavingRewritesWithTheExchangeDecimals)
{
    UnitsGuard units;
    // Each field has its own number of decimals: none for the boil time, three for the heat
    // capacity, two for the others here. A typed unit is converted to the field's own before
    // rounding, so 40 l becomes 10.57 gallons and 32 oz becomes 2.00 pounds.
    const struct {
        int id;
        const char* typed;
        const char* shown;
    } equipment[] = {
        {IDC_EQUIP_EVAPORATION, "10.456", "10.46"},  // never cut to 1 decimal
        {IDC_EQUIP_HOP_UTILIZATION, "95.126", "95.13"},
        {IDC_EQUIP_BOIL_TIME, "59.6", "60"},
        {IDC_EQUIP_COOLING_LOSS, "4.567", "4.57"},
        {IDC_EQUIP_HEAT_CAPACITY, "0.1234", "0.123"},
        {IDC_EQUIP_BATCH, "5.126", "5.13"},
        {IDC_EQUIP_TUN_VOLUME, "40 l", "10.57"},
        {IDC_EQUIP_TUN_WEIGHT, "32 oz", "2.00"},
    };
    for (const auto& c : equipment) {
        // A new editor for each case keeps one typed value from affecting the next.
        EquipEditor e(OddEquipment(false));
        e.form.TypeAndLeave(c.id, c.typed);
        EXPECT_EQ(e.Text(c.id), c.shown) << c.typed;
    }
    const struct {
        int id;
        const char* typed;
        const char* shown;
    } shopping[] = {
        {IDC_SHOP_AMOUNT, "2.346", "2.35"},
        {FIELD_UNIT_PRICE, "2.5", "2.50"},
    };
    for (const auto& c : shopping) {
        ShopEditor e(OddShoppingItem());
        e.form.TypeAndLeave(c.id, c.typed);
        EXPECT_EQ(e.Text(c.id), c.shown) << c.typed;
    }
    // The exact typed value is kept, whatever the box shows.
    EquipEditor e(OddEquipment(false));
    e.form.TypeAndLeave(IDC_EQUIP_EVAPORATION, "10.456");
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_DOUBLE_EQ(e.working.m_evaporationRate, 10.456);
}

TEST(ShoppingItemEditor, PriceLabelsFollowEveryKeystroke)
{
    UnitsGuard units;
    CShoppingItem item = OddShoppingItem();
    item.m_amount = 2;
    item.m_unitPrice = 1.25;
    ShopEditor e(item);
    // The label joins the currency symbol set by the guard with the entry's own unit text.
    EXPECT_EQ(e.form.At(IDC_SHOP_PRICE_UNIT).label, "$/bags");
    EXPECT_EQ(e.Text(IDC_SHOP_TOTAL), "$2.50");
    EXPECT_EQ(e.Text(IDC_SHOP_INVENTORY), "1.23");
    EXPECT_EQ(e.Text(FIELD_UNIT_PRICE), "1.25");
    // The steps add up. A new unit text changes only the label and converts nothing, so 3 x 1.25
    // stays $3.75 from l to lb; the price of 2 then gives 3 x 2 = $6.00. The typed 1.5 * 2 is
    // evaluated to 3 and leaves that total as it is.
    const struct {
        int id;
        const char* typed;
        const char* unitLabel;
        const char* total;
    } steps[] = {
        {IDC_SHOP_AMOUNT, "3", "$/bags", "$3.75"},
        {IDC_SHOP_UNITS, "l", "$/l", "$3.75"},
        {IDC_SHOP_UNITS, "lb", "$/lb", "$3.75"},
        {FIELD_UNIT_PRICE, "2", "$/lb", "$6.00"},
        {IDC_SHOP_AMOUNT, "1.5 * 2", "$/lb", "$6.00"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.typed);
        e.form.Type(s.id, s.typed);
        EXPECT_EQ(e.form.At(IDC_SHOP_PRICE_UNIT).label, s.unitLabel);
        EXPECT_EQ(e.Text(IDC_SHOP_TOTAL), s.total);
    }
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_EQ(e.working.GetUnitText(), "lb");
    EXPECT_DOUBLE_EQ(e.working.m_amount, 3);
    EXPECT_DOUBLE_EQ(e.working.m_unitPrice, 2);
}

TEST(ShoppingItemEditor, TextsAreCutToTheirStatedLimits)
{
    UnitsGuard units;
    // Typing 600 characters overruns all three limits, so what is stored must be exactly the first
    // 126, 62 or 382 of them.
    const struct {
        int id;
        size_t limit;
    } cases[] = {{FIELD_NAME, 126}, {IDC_SHOP_UNITS, 62}, {FIELD_NOTES, 382}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ShopEditor e(OddShoppingItem());
        e.form.Type(c.id, std::string(600, 'x'));
        ASSERT_TRUE(e.editor.Ok());
        std::string stored;
        e.working.GetFieldText(c.id, stored, FT_BARE);
        // The unit text is read through its own getter, which replaces whatever the field lookup
        // returned for that id.
        if (c.id == IDC_SHOP_UNITS)
            stored = e.working.GetUnitText();
        EXPECT_EQ(stored, std::string(c.limit, 'x'));
    }
    // The unit label cuts while typing too.
    ShopEditor e(OddShoppingItem());
    // Neither Ok nor leaving the box comes first, so the cut to 62 must happen as the label is
    // built.
    e.form.Type(IDC_SHOP_UNITS, std::string(70, 'u'));
    EXPECT_EQ(e.form.At(IDC_SHOP_PRICE_UNIT).label, "$/" + std::string(62, 'u'));
}

namespace {

// Records what the editor hands to the chooser. A filterKind of -1 means no filter came, and
// startAmount stays 0 when the start item is neither a hop nor a grain.
struct ChooseCall {
    int templateId = 0;
    CFolder* source = nullptr;
    int startType = 0;
    double startAmount = 0;
    int filterKind = -1;
    int calls = 0;
};

}  // namespace

TEST(ShoppingItemEditor, ChoosingFromADatabaseFillsTheEntryThroughTheDocument)
{
    UnitsGuard units;
    CMaltquillDoc doc;
    auto* cascade = new CHops;
    cascade->SetName("Cascade");
    cascade->m_alpha = 5.5;
    cascade->m_unitPrice = 0.75;  // per oz
    doc.GetTable(TYPE_HOPS)->Add(cascade);
    auto* pale = new CGrain;
    pale->SetName("Pale Malt");
    // Grain amounts are stored in ounces and priced per ounce, so 80 is 5 pounds and 48 ounces at
    // 0.1 cost $4.80.
    pale->m_amount = 80;  // in stock: 5 lb
    pale->m_unitPrice = 0.1;
    doc.GetTable(TYPE_GRAIN)->Add(pale);
    const auto hopBytes = cascade->GetBlockBytes();

    // The hop starts at 1 ounce and the grain at 16 ounces, which is 1 pound. A startAmount of -1
    // skips that check. The picked grain's 48 ounces must end up as 3 lb in the entry, while the
    // hop's 2 stay ounces: 2 x 0.75 = $1.50.
    const struct {
        int button;
        int templateId;
        int type;
        double startAmount;
        int filterKind;
        CDbItem* row;        // what the user picks (null: Cancel)
        double typedAmount;  // the amount typed in the chooser
        const char* name;
        double amount;
        const char* units;
        int category;
        const char* total;
    } cases[] = {
        {IDC_SHOP_CHOOSE_HOPS, IDD_CHOOSE_HOPS_WEIGHT, TYPE_HOPS, 1.0, -1, cascade, 2.0,
         "Cascade (5.50 %)", 2.0, "oz", SHOP_HOPS, "$1.50"},
        {IDC_SHOP_CHOOSE_GRAIN, IDD_CHOOSE_GRAIN, TYPE_GRAIN, 16, IDC_CHOOSE_ALL, pale, 48,
         "Pale Malt (3.0 SRM)", 3.0, "lb", SHOP_GRAIN, "$4.80"},
        {IDC_SHOP_CHOOSE_YEAST, IDD_CHOOSE_YEAST, TYPE_YEAST, -1, -1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr},
        {IDC_SHOP_CHOOSE_MISC, IDD_CHOOSE_MISC, TYPE_MISC, -1, -1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        const CShoppingItem before = OddShoppingItem();
        ShopEditor e(before, &doc);
        ChooseCall call;
        // Takes the place of the chooser dialog. It receives ownership of the start item and gives
        // the same object back as the result, or null for Cancel, in which case the start item is
        // destroyed here.
        e.editor.SetChooser([&](int templateId, CFolder* source, std::unique_ptr<CDbItem> start,
                                std::unique_ptr<CItemFilter> filter) -> std::unique_ptr<CDbItem> {
            ++call.calls;
            call.templateId = templateId;
            call.source = source;
            call.startType = start->GetType();
            if (auto* h = dynamic_cast<CHops*>(start.get()))
                call.startAmount = h->m_amount;
            if (auto* g = dynamic_cast<CGrain*>(start.get()))
                call.startAmount = g->m_amount;
            call.filterKind = filter ? filter->m_kind : -1;
            if (!c.row)
                return nullptr;
            // The chooser's OK: the row copied into the result, the typed amount read in.
            start->CopyFrom(c.row);
            // This must follow CopyFrom, which brings the row's own amount along, such as the 80
            // ounces in stock, over the one the user typed.
            if (auto* h = dynamic_cast<CHops*>(start.get()))
                h->m_amount = c.typedAmount;
            if (auto* g = dynamic_cast<CGrain*>(start.get()))
                g->m_amount = c.typedAmount;
            return start;
        });
        e.form.Click(c.button);
        EXPECT_EQ(call.calls, 1);
        EXPECT_EQ(call.templateId, c.templateId);
        // The chooser must be offered the document's own table for that kind, not a copy.
        EXPECT_EQ(call.source, doc.GetTable(c.type));
        EXPECT_EQ(call.startType, c.type);
        if (c.startAmount >= 0) {
            EXPECT_DOUBLE_EQ(call.startAmount, c.startAmount);
        }
        EXPECT_EQ(call.filterKind, c.filterKind);
        if (!c.row) {
            // Cancel changes nothing.
            EXPECT_EQ(e.Text(FIELD_NAME), "Bottle caps");
            // Ok after a cancelled choice must still store the original bytes, so the button click
            // itself may not count as an edit.
            ASSERT_TRUE(e.editor.Ok());
            EXPECT_EQ(e.working.GetBlockBytes(), before.GetBlockBytes());
            continue;
        }
        EXPECT_EQ(e.Text(FIELD_NAME), c.name);
        EXPECT_EQ(e.form.At(IDC_SHOP_PRICE_UNIT).label, std::string("$/") + c.units);
        EXPECT_EQ(e.Text(IDC_SHOP_TOTAL), c.total);
        ASSERT_TRUE(e.editor.Ok());
        EXPECT_EQ(e.working.GetName(), c.name);
        EXPECT_DOUBLE_EQ(e.working.m_amount, c.amount);
        EXPECT_EQ(e.working.GetUnitText(), c.units);
        // The entry began as SHOP_EQUIPMENT, so the category has to follow the kind of ingredient
        // picked.
        EXPECT_EQ(e.working.m_category, c.category);
        // The entry links a copy of the ingredient, made as a recipe's.
        ASSERT_NE(e.working.GetLinkedItem(), nullptr);
        // The link must not point at the table's record, or later changes to either would show in
        // the other.
        EXPECT_NE(e.working.GetLinkedItem(), c.row);
        if (auto* h = dynamic_cast<CHops*>(e.working.GetLinkedItem())) {
            EXPECT_TRUE(h->IsAddition());
        }
        if (auto* g = dynamic_cast<CGrain*>(e.working.GetLinkedItem())) {
            EXPECT_FALSE(g->IsInventory());
        }
    }
    // Choosing only reads from the database: no item was added to the hop table, and the picked
    // hop still has the bytes it had before the first case.
    EXPECT_EQ(doc.GetTable(TYPE_HOPS)->GetCount(), 1);
    EXPECT_EQ(cascade->GetBlockBytes(), hopBytes);
}
