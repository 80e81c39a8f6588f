// What the main pane can show and how the user moves between it: the view-switch table
// (command -> kind of view, what it lists, preview pane, context toolbar), the context toolbar
// tables, places and the back/forward history. All of it is core data and rules; the main frame
// only builds the windows.
#pragma once

#include <span>
#include <string>
#include <vector>

class CDbItem;
class CFolder;
class CMaltquillDoc;

// ---- the view switch ----------------------------------------------------------------------

enum class ViewKind {
    List,          // a database list of a list kind
    RecipeEditor,  // the recipe editor (wide or narrow form by the desktop width)
    Calendar,
    Tool,          // a calculator tool or unit converter, one per command
};

// What a list view lists.
enum class ListSource {
    None,        // not a list
    Table,       // the document's table of the list kind
    Inventory,   // no folder; the inventory of every table
    Folder,      // the place's folder (a recipe folder)
    ScratchPad,  // the open document, listed as its content type
};

enum class ContextTable {
    None, Recipes, RecipeView, Calendar, Recycle, Inventory, Grains, Misc, Yeasts, Styles, Mash,
    Equipment, Water, Shopping, Hops, Notes,
};

struct ViewSwitchRow {
    int command;
    ViewKind kind;
    ListSource source;
    int listKind;  // item type code given to the list view (0 for other views)
    bool preview;  // the preview pane is wanted below the view
    ContextTable context;
};

// Every command that opens a view, in command order.
std::span<const ViewSwitchRow> ViewSwitchTable();
// The row of a command, or null: such a command replaces no view.
const ViewSwitchRow* FindViewSwitch(int command);

// Recipe editor form: the wide one when the desktop's client area is wider than this.
inline constexpr int kWideRecipeEditorMinWidth = 1001;

// The context toolbar for the scratch pad by its content type (None for notes and anything
// else: the toolbar is hidden).
ContextTable ContextTableForContentType(int type);

struct ContextButton {
    int iconId;
    int command;
    const char* text;
};
std::span<const ContextButton> ContextButtons(ContextTable table);

// The title of a view command: the string-table title ("Hops", "Grains, Extracts & Sugars").
std::string ViewTitle(int command);

// ---- places and history ------------------------------------------------------------------

struct Place {
    int command = 0;
    CFolder* folder = nullptr;
    CDbItem* item = nullptr;
    bool operator==(const Place&) const = default;
};

enum SwitchMode : int { kNewStep = 0, kStepForward = 1, kStepBack = 2 };

// Whether `item` is `object` or lies inside it (when `object` is a folder).
bool RefersTo(const CDbItem* object, const CDbItem* item);

class CNavHistory {
public:
    // The history part of a switch from `current` (command 0: none yet) to `target`: with mode
    // back the current place goes onto the forward stack; the target leaves the back stack;
    // with any other mode the current place goes onto the back stack; a new step empties the
    // forward stack.
    void Step(const Place& current, const Place& target, int mode);

    bool CanGoBack() const { return !m_back.empty(); }
    bool CanGoForward() const { return !m_forward.empty(); }
    // The place Back goes to (the switch removes it from the back stack); none when empty.
    Place BackTarget() const { return m_back.empty() ? Place{} : m_back.back(); }
    // Takes the top of the forward stack; none when empty.
    Place PopForward();

    // Drops every place that refers to the object or to anything inside it.
    void Remove(const CDbItem* object);

    // Bottom first, top last.
    const std::vector<Place>& BackStack() const { return m_back; }
    const std::vector<Place>& ForwardStack() const { return m_forward; }
    void Clear();

private:
    std::vector<Place> m_back;
    std::vector<Place> m_forward;
};
