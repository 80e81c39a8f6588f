// Shopping entries made from ingredients, recipes and folders; adding and subtracting them on a
// list; stock figures; inventory updates and their messages; names of pasted copies.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DocFakes.h"
#include "app/Document.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/ShoppingItem.h"
#include "records/Style.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "support/RecordBytes.h"
#include "support/ScriptedPrompts.h"

namespace {

// Hops in ounces and grain in pounds, the units the expected entries are written in; the
// settings are put back when the scope goes.
struct ShopOptionsScope : SettingsScope {
    // The base class is constructed before this body runs, so it exists before either unit is
    // changed.
    ShopOptionsScope()
    {
        GetOptions().m_hopUnit = UNIT_OZ;
        GetOptions().m_grainUnit = UNIT_LB;
    }
};

// The boil time decides how a shopping entry is made. With the default of -1 the hop counts as a
// table entry and gives 1 oz whatever its amount; with a time such as 60 it is an addition and its
// own amount is used.
CHops* ShopHops(const std::string& name, double amountOz, double boilTime = -1)
{
    auto* h = new CHops;
    h->SetName(name);
    h->m_amount = amountOz;
    h->m_boilTime = boilTime;
    return h;
}

// The inventory flag plays the part that the boil time plays for hops. 80 oz of a table entry
// gives an entry of 1 lb, while the same 80 oz as an ingredient gives 80 / 16 = 5 lb.
CGrain* ShopGrain(const std::string& name, int type = GRAIN_GRAIN, double amountOz = 0, bool tableEntry = true)
{
    auto* g = new CGrain;
    g->SetName(name);
    g->m_grainType = type;
    g->m_amount = amountOz;
    g->m_inventoryFlag = tableEntry ? 1 : 0;
    return g;
}

// The amount of 2 is what the yeast entries are expected to show, as 2 Pkgs. An empty lab or
// number is allowed and changes the name that the entry gets.
CYeast* ShopYeast(const std::string& name, const std::string& lab, const std::string& number)
{
    auto* y = new CYeast;
    y->SetName(name);
    CopyToCharArray(y->m_laboratory, lab);
    CopyToCharArray(y->m_productId, number);
    y->m_amount = 2;
    return y;
}

// Builds an entry directly, without going through the document, so a test can choose a name, unit
// and link that need not agree with each other. Without a linked record there is nothing to look
// up in the tables.
CShoppingItem* ShopEntry(const std::string& name, double amount, int category, const std::string& unit = "oz",
                         CDbItem* linked = nullptr)
{
    auto* s = new CShoppingItem;
    s->SetName(name);
    s->m_amount = amount;
    s->m_category = category;
    CopyToCharArray(s->m_unitText, unit);
    s->SetLinkedItem(linked);
    return s;
}

// A document with a fake shell host attached before any call is made. Tests that loop over cases
// and change lists or stock build one per case, so no amount carries over to the next.
struct ShopWorld {
    ShopWorld() { doc.SetShellHost(&shell); }
    CMaltquillDoc doc;
    FakeShellHost shell;
};

}  // namespace

TEST(ShoppingEntries, MadeFromEachKindOfRecord)
{
    ShopOptionsScope units;
    // The record is a factory, so each case builds its own when its turn comes. An empty entryName
    // means that the name is not checked.
    struct Case {
        const char* name;
        std::function<CDbItem*()> record;
        std::string entryName;
        double amount;
        std::string unit;
        int category;
    };
    // The strength and colour in the names are not set by the helpers, so they come from the
    // defaults of a new record. A yeast number appears only together with a lab: "1056" alone
    // leaves the plain name. Dry extract is expected in the sugar category, not with the extracts.
    const std::vector<Case> cases = {
        {"hops table entry", [] { return ShopHops("Cascade", 3); }, "Cascade (5.00 %)", 1.0, "oz", SHOP_HOPS},
        {"hops addition", [] { return ShopHops("Cascade", 2, 60); }, "Cascade (5.00 %)", 2.0, "oz", SHOP_HOPS},
        {"grain table entry", [] { return ShopGrain("Pale", GRAIN_GRAIN, 80); }, "Pale (3.0 SRM)", 1.0, "lb", SHOP_GRAIN},
        {"grain ingredient", [] { return ShopGrain("Pale", GRAIN_GRAIN, 80, false); }, "Pale (3.0 SRM)", 5.0, "lb", SHOP_GRAIN},
        {"extract", [] { return ShopGrain("Light", GRAIN_EXTRACT); }, "", 1.0, "lb", SHOP_EXTRACT},
        {"sugar", [] { return ShopGrain("Corn", GRAIN_SUGAR); }, "", 1.0, "lb", SHOP_SUGAR},
        {"dry extract", [] { return ShopGrain("DME", GRAIN_DRY_EXTRACT); }, "", 1.0, "lb", SHOP_SUGAR},
        {"adjunct", [] { return ShopGrain("Rice", GRAIN_ADJUNCT); }, "", 1.0, "lb", SHOP_ADJUNCT},
        {"yeast with lab and number", [] { return ShopYeast("Ale", "Wyeast", "1056"); }, "Ale (Wyeast #1056)", 2.0, "Pkgs", SHOP_YEAST},
        {"yeast with lab", [] { return ShopYeast("Ale", "Wyeast", ""); }, "Ale (Wyeast)", 2.0, "Pkgs", SHOP_YEAST},
        {"yeast alone", [] { return ShopYeast("Ale", "", "1056"); }, "Ale", 2.0, "Pkgs", SHOP_YEAST},
        {"misc", [] {
             auto* m = new CMisc;
             m->SetName("Irish Moss");
             m->m_amount = 1.5;
             // The unit is set on the record because the entry takes its text from there, here
             // "tsp".
             m->m_amountUnit = CMisc::AU_TSP;
             return m;
         }, "Irish Moss", 1.5, "tsp", SHOP_MISC},
    };
    ShopWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDbItem> record(c.record());
        std::unique_ptr<CDbItem> made(w.doc.MakeShoppingItem(record.get()));
        // The cast gives null both for a missing result and for a record of another type, so the
        // one assertion below covers both.
        auto* entry = dynamic_cast<CShoppingItem*>(made.get());
        ASSERT_NE(entry, nullptr);
        if (!c.entryName.empty()) {
            EXPECT_EQ(entry->GetName(), c.entryName);
        }
        EXPECT_DOUBLE_EQ(entry->m_amount, c.amount);
        EXPECT_EQ(entry->GetUnitText(), c.unit);
        EXPECT_EQ(entry->m_category, c.category);
        // The entry links to a separate record of the same type, not to the source, which is why
        // the pointers must differ.
        ASSERT_NE(entry->GetLinkedItem(), nullptr);
        EXPECT_NE(entry->GetLinkedItem(), record.get());
        EXPECT_EQ(entry->GetLinkedItem()->GetType(), record->GetType());
    }

    // A style is nothing to buy, so the result is null. An existing shopping entry comes back as a
    // new object with the same name.
    CStyle style;
    EXPECT_EQ(w.doc.MakeShoppingItem(&style), nullptr);
    CShoppingItem existing;
    existing.SetName("Bottle caps");
    std::unique_ptr<CDbItem> clone(w.doc.MakeShoppingItem(&existing));
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.get(), &existing);
    EXPECT_EQ(static_cast<CShoppingItem*>(clone.get())->GetName(), "Bottle caps");
}

TEST(ShoppingEntries, PricesPerDisplayUnitAndStockFromTheTable)
{
    ShopOptionsScope units;
    ShopWorld w;
    // The stock is found by name in the grain table and converted to the display unit: 48 oz / 16
    // = 3 lb.
    CGrain* stock = ShopGrain("Pale", GRAIN_GRAIN, 48);
    w.doc.m_grainTable.Add(stock);
    CGrain ingredient;
    ingredient.SetName("Pale");
    ingredient.m_unitPrice = 0.1;  // per oz
    ingredient.m_inventoryFlag = 0;
    ingredient.m_amount = 16;
    std::unique_ptr<CDbItem> made(w.doc.MakeShoppingItem(&ingredient));
    auto* entry = static_cast<CShoppingItem*>(made.get());
    // A price per ounce grows by the factor that shrinks the amount: 0.1 * 16 = 1.6 per lb, while
    // 16 oz becomes 1 lb. The tolerance is there because 0.1 has no exact binary form.
    EXPECT_NEAR(entry->m_unitPrice, 1.6, 1e-9);    // per lb
    EXPECT_DOUBLE_EQ(entry->m_inventory, 3.0);     // 48 oz shown in lb
    EXPECT_DOUBLE_EQ(entry->m_amount, 1.0);

    // No grain of this name is in the table, so the stock is 0 and an entry is still made.
    CGrain unknown;
    unknown.SetName("Unknown");
    std::unique_ptr<CDbItem> none(w.doc.MakeShoppingItem(&unknown));
    EXPECT_DOUBLE_EQ(static_cast<CShoppingItem*>(none.get())->m_inventory, 0.0);
}

TEST(ShoppingEntries, CollectedFromRecipesAndFolders)
{
    ShopOptionsScope units;
    ShopWorld w;
    // The recipe is handed to the owning folder below. Of its four ingredients the water gives no
    // entry, which leaves three.
    auto* recipe = new CRecipe;
    recipe->m_ingredients.Add(ShopGrain("Pale", GRAIN_GRAIN, 64, false));
    recipe->m_ingredients.Add(ShopGrain("Crystal", GRAIN_GRAIN, 8, false));
    recipe->m_ingredients.Add(ShopHops("Cascade", 1, 60));
    recipe->m_ingredients.Add(new CWater);
    auto* folder = new CFolder;
    // This folder lies inside another one, so its hop is found only if the search goes down into
    // subfolders. The style beside it is passed over.
    folder->m_ownsItems = 1;
    folder->Add(ShopHops("Fuggle", 0));
    folder->Add(new CStyle);

    CFolder records;
    records.m_ownsItems = 1;
    records.Add(recipe);
    records.Add(folder);
    CFolder out;
    out.m_ownsItems = 1;
    w.doc.CollectShoppingItems(&records, &out);
    ASSERT_EQ(out.GetCount(), 4);
    std::vector<int> categories;
    for (CDbItem* e : out.Items())
        categories.push_back(static_cast<CShoppingItem*>(e)->m_category);
    // Entries come out in the order of the records: the recipe's two grains and its hop, then the
    // hop of the folder. Entries of one category are not merged or sorted here.
    EXPECT_EQ(categories, (std::vector<int>{SHOP_GRAIN, SHOP_GRAIN, SHOP_HOPS, SHOP_HOPS}));
    // 64 oz of Pale is 4 lb.
    EXPECT_DOUBLE_EQ(static_cast<CShoppingItem*>(out.GetAt(0))->m_amount, 4.0);
}

TEST(ShoppingEntries, AddedToAndSubtractedFromAList)
{
    struct Case {
        const char* name;
        std::string entryName;
        std::string unit;
        double amount;
        bool add;
        std::vector<double> listAfter;  // the amounts on the list afterwards
    };
    // Each case starts with Other at 2 and Malt at 2, both in oz. An entry matches when name and
    // unit both agree; otherwise adding appends it at the end and subtracting does nothing. Taking
    // 1.9999 from 2 leaves 0.0001, which already counts as used up, so the entry goes.
    const std::vector<Case> cases = {
        {"same entry adds up", "Malt", "oz", 1, true, {2, 3}},
        {"subtracting all removes it", "Malt", "oz", 3, false, {2}},
        {"subtracting part keeps it", "Malt", "oz", 1, false, {2, 1}},
        {"down to 0.0001 removes it", "Malt", "oz", 1.9999, false, {2}},
        {"another unit is another entry", "Malt", "lb", 1, true, {2, 2, 1}},
        {"names match case-sensitively", "malt", "oz", 1, true, {2, 2, 1}},
        {"subtracting what is not there", "Hops", "oz", 1, false, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWorld w;
        CFolder& list = w.doc.m_shoppingList;
        list.Add(ShopEntry("Other", 2, SHOP_GRAIN));
        list.Add(ShopEntry("Malt", 2, SHOP_GRAIN));
        CFolder entries;
        // The entries stay with this folder, which deletes them at the end of the case. The list
        // must therefore hold copies, or one entry would have two owners.
        entries.m_ownsItems = 1;
        entries.Add(ShopEntry(c.entryName, c.amount, SHOP_GRAIN, c.unit));
        w.doc.AddShoppingItems(&list, &entries, c.add);
        std::vector<double> amounts;
        for (CDbItem* e : list.Items())
            amounts.push_back(static_cast<CShoppingItem*>(e)->m_amount);
        ASSERT_EQ(amounts.size(), c.listAfter.size());
        for (size_t i = 0; i < amounts.size(); ++i)
            EXPECT_NEAR(amounts[i], c.listAfter[i], 1e-9);
        // An appended entry is a copy, never the caller's own.
        for (CDbItem* e : list.Items())
            EXPECT_NE(e, entries.GetAt(0));
    }
}

// A list given as its own entries: adding doubles every entry, subtracting empties the list.
TEST(ShoppingEntries, AListAddedToOrSubtractedFromItself)
{
    for (const bool add : {true, false}) {
        SCOPED_TRACE(add ? "add" : "subtract");
        ShopWorld w;
        CFolder& list = w.doc.m_shoppingList;
        list.Add(ShopEntry("Malt", 2, SHOP_GRAIN));
        list.Add(ShopEntry("Malt", 1, SHOP_GRAIN));
        list.Add(ShopEntry("Other", 3, SHOP_GRAIN));
        // Here the list being read is also the list being changed. Subtracting takes out entries
        // that still have to serve as input, so the call must cope with its source shrinking.
        w.doc.AddShoppingItems(&list, &list, add);
        std::vector<double> amounts;
        for (CDbItem* e : list.Items())
            amounts.push_back(static_cast<CShoppingItem*>(e)->m_amount);
        // Entries of one name add into the first of them.
        EXPECT_EQ(amounts, add ? (std::vector<double>{5, 1, 6}) : std::vector<double>{});
    }
}

TEST(ShoppingEntries, StockRefreshedFromTheTables)
{
    ShopOptionsScope units;
    ShopWorld w;
    w.doc.m_hopsTable.Add(ShopHops("Cascade", 3));
    CShoppingItem* found = ShopEntry("Cascade", 1, SHOP_HOPS, "oz", ShopHops("Cascade", 0));
    CShoppingItem* missing = ShopEntry("Nugget", 1, SHOP_HOPS, "oz", ShopHops("Nugget", 0));
    // A figure left from before, which must be overwritten with 0 because no Nugget is in the hops
    // table.
    missing->m_inventory = 9;
    // With no linked record there is no table to ask, so the 7 must survive the refresh.
    CShoppingItem* unlinked = ShopEntry("Caps", 1, SHOP_EQUIPMENT);
    unlinked->m_inventory = 7;
    w.doc.m_shoppingList.Add(found);
    w.doc.m_shoppingList.Add(missing);
    w.doc.m_shoppingList.Add(unlinked);
    // Cleared after the entries are added, so that the check at the end shows a change made by the
    // refresh and not by the setup.
    w.doc.m_shoppingList.m_modified = 0;
    w.doc.RefreshShoppingInventory(&w.doc.m_shoppingList);
    EXPECT_DOUBLE_EQ(found->m_inventory, 3);
    EXPECT_DOUBLE_EQ(missing->m_inventory, 0);
    EXPECT_DOUBLE_EQ(unlinked->m_inventory, 7);
    EXPECT_TRUE(w.doc.m_shoppingList.IsModified());
}

// Removing a list from the inventory: the stock never goes below 0, shortfalls beyond 0.02 and
// records that cannot be found are reported together in one message.
TEST(ShoppingInventory, RemovalReportsShortfallsAndMissingRecords)
{
    struct Case {
        const char* name;
        double stockOz;
        std::string stockName;
        const char* message;  // null: no message
        double left;
    };
    // Each case takes 3 oz out. From 5 oz 2 are left; 2.99 is short by 0.01, within the tolerance,
    // and drops to 0 silently; 2.5 is short by 0.5 and is reported, but still drops to 0. When
    // only Nugget is in stock, its 5 oz are not touched.
    const std::vector<Case> cases = {
        {"enough", 5, "Cascade", nullptr, 2},
        {"short by 0.01", 2.99, "Cascade", nullptr, 0},
        {"short by 0.5", 2.5, "Cascade", "Error updating inventory:\r\nNot enough 'Cascade' hops in inventory\r\n", 0},
        {"not in the table", 5, "Nugget", "Error updating inventory:\r\nCan't find hops: 'Cascade'\r\n", 5},
    };
    ShopOptionsScope units;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWorld w;
        CHops* stock = ShopHops(c.stockName, c.stockOz);
        w.doc.m_hopsTable.Add(stock);
        // The entry's name carries the strength, but the stock record is plain "Cascade". The
        // match and the message therefore go by the name of the linked hop.
        w.doc.m_shoppingList.Add(ShopEntry("Cascade (5.00 %)", 3, SHOP_HOPS, "oz", ShopHops("Cascade", 0)));
        ScriptedPrompts prompts;
        // The expected message is registered before the call, since it is shown while the
        // inventory is being updated.
        if (c.message)
            prompts.Expect(c.message);
        w.doc.DoAddListToInventory(nullptr, false);
        if (c.message) {
            ASSERT_EQ(prompts.m_shown.size(), 1u);
            EXPECT_EQ(prompts.m_shown[0], c.message);
        }
        // The record stays in the table even when its amount reaches 0, so the pointer can still
        // be read here.
        EXPECT_NEAR(stock->m_amount, c.left, 1e-9);
    }

    // Yeast and misc have their own texts; every problem goes into the one message.
    ShopWorld w;
    // The tables of this new document hold neither record, so both entries fail to match.
    w.doc.m_shoppingList.Add(ShopEntry("Ale", 1, SHOP_YEAST, "Pkgs", ShopYeast("Ale", "", "")));
    auto* moss = new CMisc;
    moss->SetName("Moss");
    w.doc.m_shoppingList.Add(ShopEntry("Moss", 1, SHOP_MISC, "tsp", moss));
    ScriptedPrompts prompts;
    // The heading appears once, and the problems follow in the order of the list.
    prompts.Expect("Error updating inventory:\r\nCan't match yeast: 'Ale'\r\nCan't match item: 'Moss'\r\n");
    w.doc.DoAddListToInventory(nullptr, false);
}

TEST(CopyNames, PastedRecordsGetUniqueNames)
{
    struct Case {
        std::string name;
        std::vector<std::string> taken;
        std::string result;
    };
    // Takes the plain name, the first copy name and the counters 1 to 99, so the search has to go
    // on to a counter of three digits.
    std::vector<std::string> allCounters = {"X", "Copy of X"};
    for (int i = 1; i <= 99; ++i)
        allCounters.push_back("Copy of X (" + std::to_string(i) + ")");
    // A free name is kept. Otherwise an existing "Copy of " and counter are taken off and the
    // search starts again from the bare name: "Copy of X (3)" goes back to X, tries "Copy of X"
    // and then "Copy of X (1)". Brackets with a letter, with nothing inside or without a space
    // before them are no counter and stay part of the name.
    const std::vector<Case> cases = {
        {"X", {"Y"}, "X"},
        {"X", {"X"}, "Copy of X"},
        {"X", {"X", "Copy of X"}, "Copy of X (1)"},
        {"X", {"X", "Copy of X", "Copy of X (1)"}, "Copy of X (2)"},
        {"Copy of X", {"Copy of X"}, "Copy of X (1)"},
        {"Copy of X (3)", {"Copy of X (3)"}, "Copy of X"},
        {"Copy of X (3)", {"Copy of X (3)", "Copy of X"}, "Copy of X (1)"},
        {"X (a)", {"X (a)"}, "Copy of X (a)"},
        {"X(2)", {"X(2)"}, "Copy of X(2)"},
        {"X ()", {"X ()"}, "Copy of X ()"},
        {"X", allCounters, "Copy of X (100)"},
        // Names are checked as stored: a hop keeps 79 characters, and the counter stays whole
        // at the end of a cut name.
        {std::string(79, 'h'), {std::string(79, 'h')}, "Copy of " + std::string(71, 'h')},
        {std::string(79, 'h'), {std::string(79, 'h'), "Copy of " + std::string(71, 'h')},
         "Copy of " + std::string(67, 'h') + " (1)"},
        {"Copy of " + std::string(67, 'h') + " (1)",
         {"Copy of " + std::string(67, 'h'), "Copy of " + std::string(67, 'h') + " (1)"},
         "Copy of " + std::string(67, 'h') + " (2)"},
    };
    ShopWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " -> " + c.result);
        CFolder folder;
        folder.m_ownsItems = 1;
        for (const std::string& n : c.taken)
            folder.Add(ShopHops(n, 0));
        // The record is not in the folder yet, so its own name does not count as taken.
        CHops record;
        record.SetName(c.name);
        MakeUniqueCopyName(&w.doc, &folder, &record);
        // Reading the stored text shows the cut: "Copy of " takes 8 of the 79 characters and
        // leaves 71 for the name, and a counter such as " (1)" takes 4 more and leaves 67.
        EXPECT_EQ(record.GetFieldText(FIELD_NAME, 0), c.result);
    }

    // Pasting a 127-character recipe name twice gives three different stored names.
    CFolder recipes;
    recipes.m_ownsItems = 1;
    const std::string longName(127, 'r');
    for (int i = 0; i < 3; ++i) {
        auto* recipe = CreateItemOfType(TYPE_RECIPE);
        recipe->SetName(longName);
        MakeUniqueCopyName(&w.doc, &recipes, recipe);
        // Added only after it has been renamed, so each round checks against the names stored in
        // the rounds before.
        recipes.Add(recipe);
    }
    // A recipe name holds 127 characters: 8 + 119 for the first copy, and 8 + 115 + 4 for the
    // second. Without cutting the name before the counter, both copies would be stored alike.
    const std::vector<std::string> expected = {longName, "Copy of " + std::string(119, 'r'),
                                               "Copy of " + std::string(115, 'r') + " (1)"};
    EXPECT_EQ(NamesOf(recipes), expected);
}
