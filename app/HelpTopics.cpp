/*
 * Finds the help page for a command or control id and shows it through a registered viewer. The id
 * is looked up in a fixed table, the page name gets its extension and is resolved to a path, and
 * the path is used only if the file exists. For a list, InsertHelpIdOfList first turns the list's
 * kind into an id of that table. The viewer is shared by the whole program and must be set before
 * ShowHelpTopic can succeed.
 */
#include "app/HelpTopics.h"

#include "app/HelpWindow.h"
#include "platform/FileUtil.h"

namespace {

// Several ids may share a page, as 57600 and 479 do. The page is a bare name, without folder or
// extension.
struct Topic {
    int id;
    const char* page;
};

// In the order they were first entered; each id appears once.
const Topic kTopics[] = {
    {57600, "new_file"}, {479, "new_file"}, {57601, "import_file"}, {890, "import_file"},
    {392, "import_append_file"}, {683, "merge_file"}, {57604, "export_as_file"},
    {713, "recover_file"}, {658, "mail_current_view_file"}, {57607, "print_file"},
    {606, "print_report_file"}, {57609, "print_preview_file"}, {57616, "recently_used_list_file"},
    {57617, "recently_used_list_file"}, {57618, "recently_used_list_file"},
    {57619, "recently_used_list_file"}, {57620, "recently_used_list_file"},
    {57621, "recently_used_list_file"}, {57665, "exit_file"}, {57643, "undo_edit"},
    {57644, "redo_edit"}, {57635, "cut_edit"}, {57634, "copy_edit"}, {57637, "paste_edit"},
    {57632, "delete_edit"}, {901, "duplicate_edit"}, {331, "rename_edit"},
    {57642, "select_all_edit"}, {261, "properties_edit"}, {57636, "find_edit"}, {675, "find_edit"},
    {851, "find_edit"}, {391, "imported_document_view"}, {267, "recipes_view"},
    {915, "calendar_view"}, {225, "grains_view"}, {212, "hops_view"}, {371, "misc_view"},
    {256, "styles_view"}, {352, "water_view"}, {329, "yeast_view"}, {660, "equipment_view"},
    {517, "shopping_list_view"}, {529, "mash_view"}, {848, "inventory_view"},
    {373, "recycle_bin_view"}, {492, "customize_columns_view"}, {535, "preview_pane_view"},
    {641, "tips_pane_view"}, {584, "preview_brewsheet_view"}, {944, "notes_view"},
    {285, "recipe_insert"}, {266, "recipe_insert"}, {639, "recipe_insert"},
    {870, "efficiency_calculator"}, {222, "grain_insert"}, {211, "hops_insert"},
    {370, "misc_insert"}, {255, "style_insert"}, {351, "water_insert"}, {327, "yeast_insert"},
    {661, "equipment_insert"}, {553, "mash_insert"}, {519, "shopping_item_insert"},
    {330, "folder_insert"}, {534, "mash_step_add"}, {940, "note_insert"}, {424, "water_tool"},
    {360, "strike_tool"}, {590, "decoct_tool"}, {592, "boil_off_tool"}, {160, "bitterness_tool"},
    {395, "hop_age_tool"}, {129, "hydrometer_tools"}, {135, "alcohol_tool"}, {132, "alcohol_tool"},
    {144, "carbonation_tool"}, {594, "dilution_tool"}, {608, "water_needed_tool"},
    {900, "preview_item"}, {735, "refractometer_tools"}, {670, "internet_tool"},
    {409, "options_tool"}, {992, "adjust_mash"}, {333, "view_menu"}, {334, "tools_menu"},
    {365, "units_menu"}, {411, "brewing_options"}, {410, "units_options"},
    {651, "bitterness_options"}, {693, "address_options"}, {685, "auto_update_options"},
    {642, "advanced_options"}, {727, "refractometer_options"}, {886, "report_options"},
    {884, "add_report"}, {752, "weight_to_volume_tools"}, {938, "calendar_options"},
    {522, "add_shop_actions"}, {510, "scale_recipe_actions"}, {636, "adjust_bitterness_actions"},
    {724, "adjust_gravity_actions"}, {860, "adjust_color"}, {914, "lock_unlock_recipe"},
    {711, "copy_to_brew_log_actions"}, {577, "save_default_actions"},
    {393, "save_selected_actions"}, {627, "save_web_actions"}, {864, "convert_recipe_wizard"},
    {489, "mail_selected_actions"}, {581, "add_inventory_actions"},
    {583, "remove_inventory_actions"}, {719, "round_actions"}, {582, "empty_shopping_actions"},
    {423, "empty_recycle_bin_actions"}, {991, "set_unit_price"}, {340, "pressure_units"},
    {339, "temperature_units"}, {356, "specific_gravity_units"}, {198, "volume_units"},
    {199, "weight_units"}, {57670, "help_help"}, {100, "about_help"}, {57669, "whats_this_help"},
    {57664, "about_help"}, {258, "next-previous_view"}, {257, "next-previous_view"},
    {634, "setup_wizard"}, {946, "note_view_filters"}, {947, "note_view_filters"},
    {949, "note_view_filters"}, {948, "note_view_filters"}, {950, "note_view_filters"},
    {954, "mark_task_completed"}, {989, "calendar_navigation"}, {988, "calendar_navigation"},
    {918, "calendar_navigation"}, {917, "calendar_navigation"}, {930, "calendar_navigation"},
    {374, "choose_dialog"}, {296, "choose_dialog"}, {228, "choose_dialog"}, {397, "choose_dialog"},
    {520, "choose_dialog"}, {507, "choose_dialog"}, {353, "choose_dialog"}, {332, "choose_dialog"},
    {525, "choose_dialog"},
};

// Borrowed, never deleted here; null means that no help can be shown.
IHelpViewer* g_viewer = nullptr;

}  // namespace

// Scans the table from the top and returns the first match. The result is never null and points to
// a string literal, so it stays valid and must not be freed.
const char* HelpTopicPage(int id)
{
    for (const Topic& t : kTopics)
        if (t.id == id)
            return t.page;
    // An id without an entry leads to the general page, so callers need not check ids beforehand.
    return "index";
}

// The returned id is meant for the topic lookup: 205 gives 222, which the table maps to
// "grain_insert". A new list kind needs a case here and a table entry for the id it returns;
// without either it ends at the index page.
int InsertHelpIdOfList(int listKind)
{
    switch (listKind) {
    case 204: return 211;  // hops
    case 205: return 222;  // fermentables
    case 206: return 255;  // styles
    case 207: return 351;  // water
    case 208: return 327;  // yeasts
    case 209: return 285;  // recipes
    case 302: return 330;  // folders
    case 343: return 370;  // misc
    case 516: return 519;  // shopping list
    case 528: return 553;  // mash profiles
    case 659: return 661;  // equipment
    case 939: return 940;  // notes
    // 259 has no entry in the table, so an unknown kind opens "index".
    default: return 259;
    }
}

// Id 225 becomes "grains_view.htm" before it is resolved. The index stands in only for an unknown
// id; when a known topic's file is absent the result is empty, with no second try.
std::string HelpPagePath(int id)
{
    const std::string path = ResolveHelpPage(std::string(HelpTopicPage(id)) + ".htm");
    // Callers need to test only for an empty string, which covers both a page that could not be
    // resolved and a file that is not there.
    return !path.empty() && FileExists(path) ? path : std::string();
}

// The caller keeps ownership, so it must pass null here before destroying the viewer; otherwise
// the next help request would use a dead pointer.
void SetHelpViewer(IHelpViewer* viewer) { g_viewer = viewer; }
IHelpViewer* GetHelpViewer() { return g_viewer; }

// False has three causes: no page file, no viewer set, or a viewer that reports failure itself.
// The caller cannot tell them apart.
bool ShowHelpTopic(int id)
{
    const std::string path = HelpPagePath(id);
    // Both tests precede the call, so the viewer is only ever handed the path of a page found on
    // disk.
    if (path.empty() || !g_viewer)
        return false;
    return g_viewer->ShowHelpPage(path);
}
