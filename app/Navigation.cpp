/*
 * Maps view commands to what the main pane shows, maps contexts to toolbar buttons, and keeps the
 * back and forward stacks. A command found by FindViewSwitch yields a row whose context selects
 * the buttons; the scratch pad's row has none, so ContextTableForContentType supplies it. The
 * history holds bare pointers to records it does not own. Remove therefore has to run while the
 * object being dropped and its contents still exist, because it walks that object's folder tree.
 */
#include "app/Navigation.h"

#include <algorithm>

#include "model/DbItem.h"
#include "model/Folder.h"
#include "platform/StringTable.h"

namespace {
using K = ViewKind;
using S = ListSource;
using C = ContextTable;

// The lookup returns the first row with a matching command, so each command must appear once. For
// Table rows the list kind is the record type code: command 212 lists type 204. Row 388 reuses
// kind 209 and the Recipes context of row 267 but lists a folder instead of the whole table.
constexpr ViewSwitchRow kViews[] = {
    {129, K::Tool, S::None, 0, false, C::None},
    {135, K::Tool, S::None, 0, false, C::None},
    {144, K::Tool, S::None, 0, false, C::None},
    {160, K::Tool, S::None, 0, false, C::None},
    {198, K::Tool, S::None, 0, false, C::None},
    {199, K::Tool, S::None, 0, false, C::None},
    {212, K::List, S::Table, 204, true, C::Hops},
    {225, K::List, S::Table, 205, true, C::Grains},
    {256, K::List, S::Table, 206, true, C::Styles},
    {266, K::RecipeEditor, S::None, 0, false, C::RecipeView},
    {267, K::List, S::Table, 209, true, C::Recipes},
    {329, K::List, S::Table, 208, true, C::Yeasts},
    {339, K::Tool, S::None, 0, false, C::None},
    {340, K::Tool, S::None, 0, false, C::None},
    {352, K::List, S::Table, 207, true, C::Water},
    {356, K::Tool, S::None, 0, false, C::None},
    {360, K::Tool, S::None, 0, false, C::None},
    {371, K::List, S::Table, 343, true, C::Misc},
    {373, K::List, S::Table, 372, true, C::Recycle},
    {388, K::List, S::Folder, 209, true, C::Recipes},
    {391, K::List, S::ScratchPad, 0, true, C::None},  // list kind and context by content type
    {395, K::Tool, S::None, 0, false, C::None},
    {424, K::Tool, S::None, 0, false, C::None},
    {517, K::List, S::Table, 516, true, C::Shopping},
    {529, K::List, S::Table, 528, true, C::Mash},
    {590, K::Tool, S::None, 0, false, C::None},
    {592, K::Tool, S::None, 0, false, C::None},
    {594, K::Tool, S::None, 0, false, C::None},
    {608, K::Tool, S::None, 0, false, C::None},
    {660, K::List, S::Table, 659, true, C::Equipment},
    {735, K::Tool, S::None, 0, false, C::None},
    {752, K::Tool, S::None, 0, false, C::None},
    {848, K::List, S::Inventory, 850, true, C::Inventory},
    {915, K::Calendar, S::None, 0, true, C::Calendar},
    {944, K::List, S::Table, 939, true, C::Notes},
    {992, K::Tool, S::None, 0, false, C::None},
};

// Each entry gives icon id, command and text. Command 259 recurs in other tables, so it does not
// by itself say which kind of record is meant; its icon is the list kind's code, here 209.
constexpr ContextButton kRecipes[] = {
    {209, 259, "New Recipe"}, {330, 330, "New Folder"}, {516, 522, "Add to List"},
    {510, 510, "Scale"}, {864, 864, "Convert Recipe"}, {711, 711, "Copy to Brew Log"},
    {914, 914, "Lock/Unlock"},
};
constexpr ContextButton kRecipeView[] = {
    {516, 522, "Add to List"}, {583, 583, "Remove from Inventory"}, {510, 510, "Scale"},
    {864, 864, "Convert"}, {204, 636, "Bitterness"}, {860, 860, "Color"},
    {724, 724, "Gravity"}, {584, 584, "Preview BrewSheet"},
};
// A new note is command 940 here, while the notes list uses 259 with the same icon.
constexpr ContextButton kCalendar[] = {
    {409, 938, "Calendar Options"}, {939, 940, "New Note"}, {989, 989, "Previous Year"},
    {918, 918, "Previous Month"}, {930, 930, "Today"}, {917, 917, "Next Month"},
    {988, 988, "Next Year"},
};
constexpr ContextButton kRecycle[] = {{372, 423, "Empty Recycle Bin"}};
constexpr ContextButton kInventory[] = {
    {538, 606, "Print Inventory"}, {261, 261, "Item Properties"}, {991, 991, "Set Unit Price"},
};
constexpr ContextButton kGrains[] = {
    {205, 259, "New Grain or Extract"}, {516, 522, "Add to List"}, {991, 991, "Set Unit Price"},
};
constexpr ContextButton kMisc[] = {
    {343, 259, "New Misc"}, {516, 522, "Add to List"}, {991, 991, "Set Unit Price"},
};
constexpr ContextButton kYeasts[] = {
    {208, 259, "New Yeast"}, {516, 522, "Add to List"}, {991, 991, "Set Unit Price"},
};
constexpr ContextButton kStyles[] = {{206, 259, "New Style"}};
constexpr ContextButton kMash[] = {{528, 259, "New Mash Profile"}};
constexpr ContextButton kEquipment[] = {{659, 259, "New Equipment"}};
constexpr ContextButton kWater[] = {{207, 259, "New Water"}};
constexpr ContextButton kShopping[] = {
    {516, 259, "New Item"}, {538, 606, "Print List"}, {582, 582, "Empty List"},
    {581, 581, "Add List to Inventory"}, {719, 719, "Round-up Selected Amounts"},
    {991, 991, "Set Unit Price"},
};
constexpr ContextButton kHops[] = {
    {204, 259, "New Hops"}, {516, 522, "Add to List"}, {991, 991, "Set Unit Price"},
};
// Icons 939 and 950 each serve two commands, so a button can be told apart by its command but not
// by its icon.
constexpr ContextButton kNotes[] = {
    {939, 259, "New Note"}, {950, 954, "Mark As Completed"}, {946, 946, "Show All Types"},
    {939, 947, "Show Notes Only"}, {949, 949, "Show Events Only"}, {948, 948, "Show Tasks Only"},
    {950, 950, "Show Completed Tasks Only"},
};

// Whether `item` is somewhere inside `folder`. Compares pointers only: the history may hold
// places whose records are about to go, so nothing it holds is read.
bool Contains(const CFolder* folder, const CDbItem* item, int depth)
{
    // Bounds the recursion even if a folder came to contain itself; anything nested deeper counts
    // as not contained.
    if (depth > 64)
        return false;
    for (const CDbItem* child : folder->Items()) {
        if (child == item)
            return true;
        // Only children of the searched folder are dereferenced, so that tree must be alive even
        // though the item need not be.
        if (child && child->IsFolder() && Contains(static_cast<const CFolder*>(child), item, depth + 1))
            return true;
    }
    return false;
}
}  // namespace

std::span<const ViewSwitchRow> ViewSwitchTable() { return kViews; }

const ViewSwitchRow* FindViewSwitch(int command)
{
    for (const ViewSwitchRow& row : kViews)
        if (row.command == command)
            return &row;
    return nullptr;
}

// The codes are the list kinds of the view table. Kinds 372, 850 and 939 are left out on purpose
// of the None result: a notes scratch pad gets no buttons, although the notes list itself has its
// own table.
ContextTable ContextTableForContentType(int type)
{
    switch (type) {
    case 204: return C::Hops;
    case 205: return C::Grains;
    case 206: return C::Styles;
    case 207: return C::Water;
    case 208: return C::Yeasts;
    case 209: return C::Recipes;
    case 343: return C::Misc;
    case 516: return C::Shopping;
    case 528: return C::Mash;
    case 659: return C::Equipment;
    default: return C::None;
    }
}

// The spans point into constant arrays with static storage, so callers may keep them. None gives
// an empty span.
std::span<const ContextButton> ContextButtons(ContextTable table)
{
    switch (table) {
    case C::None: return {};
    case C::Recipes: return kRecipes;
    case C::RecipeView: return kRecipeView;
    case C::Calendar: return kCalendar;
    case C::Recycle: return kRecycle;
    case C::Inventory: return kInventory;
    case C::Grains: return kGrains;
    case C::Misc: return kMisc;
    case C::Yeasts: return kYeasts;
    case C::Styles: return kStyles;
    case C::Mash: return kMash;
    case C::Equipment: return kEquipment;
    case C::Water: return kWater;
    case C::Shopping: return kShopping;
    case C::Hops: return kHops;
    case C::Notes: return kNotes;
    }
    return {};
}

std::string ViewTitle(int command) { return LoadStringTitle(command); }

// A null on either side gives false, so a place without an item or folder never matches. The item
// is compared by address only and may already be gone, but the object must be valid.
bool RefersTo(const CDbItem* object, const CDbItem* item)
{
    if (!object || !item)
        return false;
    if (item == object)
        return true;
    return object->IsFolder() && Contains(static_cast<const CFolder*>(object), item, 0);
}

// With back stack A, B and current place C, going back to B leaves A behind and puts C on the
// forward stack. A new step from C to D instead gives A, B, C and empties the forward stack. For a
// forward step the target must already have been taken with PopForward, since it is not removed
// here.
void CNavHistory::Step(const Place& current, const Place& target, int mode)
{
    const bool hasCurrent = current.command != 0;
    if (hasCurrent && mode == kStepBack)
        m_forward.push_back(current);
    // The target leaves the back stack (its most recent entry), so the current place is never
    // in the back stack after a switch.
    for (auto it = m_back.rbegin(); it != m_back.rend(); ++it)
        if (*it == target) {
            // A reverse iterator's base is one element further on, so stepping first makes the
            // erased element the one just compared. The erase invalidates the iterator, hence the
            // break.
            m_back.erase(std::next(it).base());
            break;
        }
    // Pushed after the search, so that a switch to the place already shown cannot erase the entry
    // just added.
    if (hasCurrent && mode != kStepBack)
        m_back.push_back(current);
    if (mode == kNewStep)
        m_forward.clear();
}

// An empty stack yields a place with command 0, the same mark Step reads as no current place.
Place CNavHistory::PopForward()
{
    if (m_forward.empty())
        return {};
    Place p = m_forward.back();
    m_forward.pop_back();
    return p;
}

void CNavHistory::Remove(const CDbItem* object)
{
    if (!object)
        return;
    // Every entry that names the object or something inside it goes, not just the newest one:
    // a place left behind would hold a pointer to a record that no longer exists.
    auto refers = [object](const Place& p) {
        // The folder is checked as well as the item, because a place may show a folder with no
        // item selected. A place with neither stays.
        return RefersTo(object, p.item) || RefersTo(object, p.folder);
    };
    // The remaining entries keep their order, so the newest is still last.
    std::erase_if(m_back, refers);
    std::erase_if(m_forward, refers);
}

void CNavHistory::Clear()
{
    m_back.clear();
    m_forward.clear();
}
