// Shopping entries made from ingredients, recipes and folders; adding them to and subtracting
// them from a shopping list; refreshing a list's stock figures; and the names of pasted copies.
#include <cctype>
#include <cstdio>
#include <memory>

#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/ShoppingItem.h"
#include "records/Yeast.h"

namespace {

constexpr int kFieldHopAlpha = 148;
constexpr int kFieldYeastLab = 318;
constexpr int kFieldYeastNumber = 319;
constexpr int kFieldMiscUnits = 368;

// Compares names exactly, case included, and only with the folder's direct items, not those in
// subfolders. The item is skipped by pointer, so a record already in the folder doesn't clash with
// itself.
bool NameTaken(const CFolder* folder, const CDbItem* item, const std::string& name)
{
    for (const CDbItem* other : folder->Items())
        if (other != item && other->GetFieldText(FIELD_NAME, 0) == name)
            return true;
    return false;
}

// "Name (12)" -> "Name": cuts a trailing blank, "(", digits and ")".
void CutCounter(std::string& base)
{
    // The shortest counter, " (1)", takes four characters.
    if (base.size() < 4 || base.back() != ')')
        return;
    size_t i = base.size() - 1;  // at ')'
    size_t digits = 0;
    // Walks back over the digits, leaving i at the first one. For "Name (12)", i goes from 8 to 6,
    // base[5] is "(" and base[4] the blank, so the cut below leaves four characters, "Name".
    while (i > 0 && std::isdigit(static_cast<unsigned char>(base[i - 1]))) {
        --i;
        ++digits;
    }
    // base[i - 1] must be '(' and base[i - 2] a blank.
    if (digits == 0 || i < 2 || base[i - 1] != '(' || base[i - 2] != ' ')
        return;
    base.resize(i - 2);
}

// The longest name the record's kind stores (79 characters for hops up to 255 for notes),
// found by giving it an over-long one; the record keeps its name.
size_t StoredNameLength(CDbItem* item)
{
    const std::string keep = item->GetFieldText(FIELD_NAME, 0);
    // The record itself is renamed for a moment, so its own name has to be back before anyone else
    // reads it.
    item->SetName(std::string(4096, 'x'));
    const size_t length = item->GetFieldText(FIELD_NAME, 0).size();
    item->SetName(keep);
    return length;
}

}  // namespace

void MakeUniqueCopyName(CMaltquillDoc*, CFolder* folder, CDbItem* item)
{
    // A name that is still free is kept. Otherwise a pasted "IPA" becomes "Copy of IPA", then
    // "Copy of IPA (1)" and so on.
    if (!folder || !item)
        return;
    const std::string name = item->GetFieldText(FIELD_NAME, 0);
    if (!NameTaken(folder, item, name))
        return;
    static const std::string kPrefix = "Copy of ";
    // A copy of a copy doesn't gain a second prefix, and its old counter is cut before counting
    // starts afresh. A number that belonged to the original goes too: "Ale (5)" gives "Copy of
    // Ale".
    std::string base = name.compare(0, kPrefix.size(), kPrefix) == 0 ? name : kPrefix + name;
    CutCounter(base);
    // Each candidate is checked as it will be stored, cut to the kind's name length, and the
    // counter is kept whole at the end: checking the uncut text let two long-named copies
    // end up with the same stored name.
    const size_t maxLength = StoredNameLength(item);
    // Shortens the stem, never the suffix. With room for 79 characters and the suffix " (12)", the
    // stem keeps 74.
    auto fitted = [maxLength](const std::string& stem, const std::string& suffix) {
        const size_t room = maxLength > suffix.size() ? maxLength - suffix.size() : 0;
        return stem.substr(0, room) + suffix;
    };
    std::string candidate = fitted(base, "");
    // Tests " (1)" to " (99)" in turn. The stop at 100 bounds the loop, however many copies the
    // folder holds.
    for (int counter = 1; NameTaken(folder, item, candidate); ++counter) {
        candidate = fitted(base, " (" + std::to_string(counter) + ")");
        if (counter == 100)
            break;  // taken without a check
    }
    item->SetName(candidate);
}

// ---- shopping entries --------------------------------------------------------------------

void CMaltquillDoc::CollectShoppingItems(CFolder* records, CFolder* output)
{
    // Appends to output without merging equal entries; AddShoppingItems does that. The entries are
    // new objects, so output must own them or the caller must delete them.
    if (!records || !output)
        return;
    for (CDbItem* record : records->Items()) {
        switch (record->GetType()) {
        case TYPE_HOPS:
        case TYPE_GRAIN:
        case TYPE_YEAST:
        case TYPE_MISC:
        case TYPE_SHOPPING:
            if (CDbItem* entry = MakeShoppingItem(record))
                output->Add(entry);
            break;
        case TYPE_RECIPE:
            if (auto* recipe = dynamic_cast<CRecipe*>(record))
                for (CDbItem* ingredient : recipe->m_ingredients.Items())
                    if (ingredient->GetType() != TYPE_WATER)
                        if (CDbItem* entry = MakeShoppingItem(ingredient))
                            output->Add(entry);
            break;
        // Folders are walked to any depth, and their entries land in the same flat output.
        case TYPE_FOLDER:
            CollectShoppingItems(static_cast<CFolder*>(record), output);
            break;
        default: break;
        }
    }
}

CDbItem* CMaltquillDoc::MakeShoppingItem(CDbItem* record)
{
    // Returns a new entry that the caller owns, or null for a null record or a kind that has no
    // shopping category.
    if (!record)
        return nullptr;
    // An entry that is already a shopping item is cloned whole, with its amount, price and stock
    // figure as they stand.
    if (auto* shopping = dynamic_cast<CShoppingItem*>(record))
        return shopping->Clone();

    const COptions& options = GetOptions();
    auto entry = std::make_unique<CShoppingItem>();
    std::string name;
    if (auto* hops = dynamic_cast<CHops*>(record)) {
        // The alpha text is part of the name, and AddShoppingItems matches by name, so one hop
        // with two different alpha texts makes two lines.
        name = hops->GetFieldText(FIELD_NAME, 0) + " (" + hops->GetFieldText(kFieldHopAlpha, 0) + ")";
        // Only a hop addition sets an amount; any other hop leaves the new entry's own starting
        // value. The number is read back from the field's text, so it is as precise as that text.
        if (hops->IsAddition())
            entry->m_amount = ParseNumber(hops->GetFieldText(FIELD_AMOUNT, FT_BARE));
        CopyToCharArray(entry->m_unitText, COptions::GetUnitName(options.m_hopUnit));
        entry->m_category = SHOP_HOPS;
        // The stored price is per ounce, the entry's per display unit. For a unit of pounds, 0.10
        // an ounce becomes 0.10 * 16 = 1.60.
        entry->m_unitPrice = hops->m_unitPrice * ConvertWeight(1.0, options.m_hopUnit, UNIT_OZ);
    } else if (auto* grain = dynamic_cast<CGrain*>(record)) {
        name = grain->GetFieldText(FIELD_ITEM, 0);
        if (!grain->IsInventory())
            entry->m_amount = ParseNumber(grain->GetFieldText(FIELD_AMOUNT, FT_BARE));
        CopyToCharArray(entry->m_unitText, COptions::GetUnitName(options.m_grainUnit));
        // The category is part of the match in AddShoppingItems. Dry extract is filed with the
        // sugars, not with the other extracts, and a type not named here counts as grain.
        switch (grain->m_grainType) {
        case GRAIN_EXTRACT: entry->m_category = SHOP_EXTRACT; break;
        case GRAIN_ADJUNCT: entry->m_category = SHOP_ADJUNCT; break;
        case GRAIN_SUGAR:
        case GRAIN_DRY_EXTRACT: entry->m_category = SHOP_SUGAR; break;
        default: entry->m_category = SHOP_GRAIN; break;
        }
        entry->m_unitPrice = grain->m_unitPrice * ConvertWeight(1.0, options.m_grainUnit, UNIT_OZ);
    } else if (auto* yeast = dynamic_cast<CYeast*>(record)) {
        name = yeast->GetFieldText(FIELD_NAME, 0);
        const std::string lab = yeast->GetFieldText(kFieldYeastLab, 0);
        // Lab "X" and number "12" give "Name (X #12)". Without a lab the number is left out as
        // well.
        if (!lab.empty()) {
            name += " (" + lab;
            const std::string number = yeast->GetFieldText(kFieldYeastNumber, 0);
            if (!number.empty())
                name += " #" + number;
            name += ")";
        }
        entry->m_amount = yeast->m_amount;
        CopyToCharArray(entry->m_unitText, "Pkgs");
        entry->m_category = SHOP_YEAST;
        entry->m_unitPrice = yeast->m_unitPrice;
    } else if (auto* misc = dynamic_cast<CMisc*>(record)) {
        name = misc->GetFieldText(FIELD_NAME, 0);
        entry->m_amount = misc->m_amount;
        // The unit is the record's own text, not an option, so the amount and price need no
        // conversion.
        CopyToCharArray(entry->m_unitText, misc->GetFieldText(kFieldMiscUnits, 0));
        entry->m_category = SHOP_MISC;
        entry->m_unitPrice = misc->m_unitPrice;
    } else {
        // The half-filled entry is freed by its unique_ptr.
        return nullptr;
    }
    entry->SetName(name);
    CopyToCharArray(entry->m_notes, record->GetFieldText(FIELD_NOTES, 0));
    double inventory = 0;
    if (CFolder* table = GetTable(record->GetType()))
        table->FindBestMatchInventory(record, inventory);
    entry->m_inventory = inventory;
    // The entry keeps its own copy of the ingredient, so RefreshShoppingInventory can look up the
    // stock again even after the original is gone.
    entry->SetLinkedItem(record->Clone());
    return entry.release();
}

void CMaltquillDoc::AddShoppingItems(CFolder* list, CFolder* entries, bool add)
{
    if (!list || !entries)
        return;
    // A list given as its own entries (subtracting a list from itself) loses entries while it
    // is walked: walk copies of them instead. Any other list is walked as a snapshot.
    CFolder copies;
    copies.m_ownsItems = 1;
    if (entries == list) {
        for (CDbItem* item : list->Items())
            if (CDbItem* copy = item->Clone())
                copies.Add(copy);
        entries = &copies;
    }
    // The snapshot holds the pointers only; the records stay with their folder.
    const std::vector<CDbItem*> snapshot = entries->Items();
    for (CDbItem* item : snapshot) {
        auto* entry = dynamic_cast<CShoppingItem*>(item);
        if (!entry)
            continue;
        const std::string name = entry->GetName();
        const std::string unit = entry->GetUnitText();
        CShoppingItem* match = nullptr;
        // The list is searched afresh for each entry, so one added earlier in this call can match
        // too: two equal entries of 1.0 end as one line of 2.0. Equal names in different units
        // stay apart, as nothing is converted.
        for (CDbItem* candidate : list->Items()) {
            auto* s = dynamic_cast<CShoppingItem*>(candidate);
            if (s && s->m_category == entry->m_category && s->GetName() == name && s->GetUnitText() == unit) {
                match = s;
                break;
            }
        }
        if (match && add) {
            // Only the amount changes; the price, notes and stock figure of the line already there
            // are kept.
            match->m_amount += entry->m_amount;
            list->SetModified(1);
        } else if (match) {
            match->m_amount -= entry->m_amount;
            list->SetModified(1);
            // Taking 1.0 from 1.5 leaves 0.5, while taking 1.5 or more removes the line, so no
            // negative amount stays. The margin absorbs rounding remainders, and the negated test
            // also catches an amount that is not a number.
            if (!(match->m_amount > 0.0001)) {
                // The entry leaves the list for good: no action may reach it afterwards.
                PurgeUndoForRecords(this, match);
                list->Remove(match);
                if (list->m_ownsItems)
                    delete match;
            }
        } else if (add) {
            // The list gets a clone, so the caller's entries stay untouched. When subtracting, an
            // entry without a match is ignored.
            if (CDbItem* copy = entry->Clone())
                list->Add(copy);
        }
    }
}

void CMaltquillDoc::RefreshShoppingInventory(CFolder* list)
{
    if (!list)
        return;
    for (CDbItem* item : list->Items()) {
        auto* entry = dynamic_cast<CShoppingItem*>(item);
        CDbItem* linked = entry ? entry->GetLinkedItem() : nullptr;
        // Entries without a linked record keep the figure they have, as there is nothing to look
        // up.
        if (!linked)
            continue;
        const int type = linked->GetType();
        if (type != TYPE_HOPS && type != TYPE_GRAIN && type != TYPE_YEAST && type != TYPE_MISC)
            continue;
        // Starts again at 0 for each entry, so one figure can't carry over to the next.
        double inventory = 0;
        if (CFolder* table = GetTable(type))
            table->FindBestMatchInventory(linked, inventory);
        entry->m_inventory = inventory;
    }
    // The list is marked as changed even when every figure came out the same.
    list->SetModified(1);
}
