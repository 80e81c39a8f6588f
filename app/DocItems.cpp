// The document's item commands: Insert of every record kind through the kind's editor, the
// list view's Insert, File > Import, the unit presets, emptying the recycle bin and the
// shopping list, the brew-log folder, the style-guide offer and the enabling of these
// commands.
#include "app/DocItems.h"

#include <cstdlib>
#include <memory>
#include <string_view>
#include <unistd.h>

#include "app/Document.h"
#include "app/UndoAction.h"
#include "model/EditorRegistry.h"
#include "model/Folder.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Prompts.h"
#include "platform/Text1252.h"
#include "records/Style.h"

namespace {

// Insert > <kind> and the kind it makes, in menu order.
struct InsertCommand {
    int id;
    int type;
};
constexpr InsertCommand kInsertCommands[] = {
    {ID_INSERT_HOPS, TYPE_HOPS},         {ID_INSERT_GRAIN, TYPE_GRAIN},
    {ID_INSERT_STYLE, TYPE_STYLE},       {ID_INSERT_YEAST, TYPE_YEAST},
    {ID_INSERT_WATER, TYPE_WATER},       {ID_INSERT_MISC, TYPE_MISC},
    {ID_INSERT_SHOPPING, TYPE_SHOPPING}, {ID_INSERT_MASH, TYPE_MASH},
    {ID_INSERT_EQUIPMENT, TYPE_EQUIPMENT}, {ID_INSERT_NOTE, TYPE_NOTES},
};

IItemPreviewWindows* g_previewWindows = nullptr;

constexpr int kFieldItem = 151;  // the record as a list names it

const char kBjcp2004[] = "BJCP 2004";
const char kBjcp2008[] = "BJCP 2008";

bool HasStyleGuide(const CFolder& styles, std::string_view guide)
{
    for (const CDbItem* item : styles.Items())
        if (const auto* style = dynamic_cast<const CStyle*>(item))
            if (ReadCharArray(style->m_styleGuide) == guide)
                return true;
    return false;
}

}  // namespace

int InsertCommandType(int commandId)
{
    for (const InsertCommand& c : kInsertCommands)
        if (c.id == commandId)
            return c.type;
    return 0;
}

bool IsProgramOnPath(const std::string& name, const char* pathVariable)
{
    if (!pathVariable || name.empty() || name.find('/') != std::string::npos)
        return false;
    std::string_view path(pathVariable);
    while (true) {
        const size_t colon = path.find(':');
        const std::string_view dir = path.substr(0, colon);
        // An empty entry is the current folder; a mail program is never looked for there.
        if (!dir.empty() && dir.front() == '/') {
            const std::string candidate = std::string(dir) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0)
                return true;
        }
        if (colon == std::string_view::npos)
            return false;
        path.remove_prefix(colon + 1);
    }
}

void SetItemPreviewWindows(IItemPreviewWindows* windows)
{
    g_previewWindows = windows;
}

IItemPreviewWindows* GetItemPreviewWindows()
{
    return g_previewWindows;
}

// ---- Insert ---------------------------------------------------------------------------------

bool CMaltquillDoc::OnInsertItem(int commandId)
{
    const int type = InsertCommandType(commandId);
    CFolder* table = type ? GetTable(type) : nullptr;
    if (!table)
        return false;
    std::unique_ptr<CDbItem> record(CreateItemOfType(type));
    if (!record)
        return false;
    // The editor works on a copy and hands back the edited clone; the insert stores a clone
    // of that, so both go when this returns.
    std::unique_ptr<CDbItem> edited(record->Edit(this));
    if (!edited)
        return false;
    DoAddItem(table, type, edited.get());
    return true;
}

void CMaltquillDoc::InsertNewItem(int type, CFolder* folder)
{
    if (type == TYPE_RECIPE) {
        m_pNewRecipeFolder = folder ? folder : &m_recipeTable;
        PostToFrame(ID_NEW_RECIPE);
        return;
    }
    if (type == TYPE_RECYCLE || type == TYPE_INVENTORY)
        return;
    CFolder* target = folder ? folder : GetTable(type);
    if (!target)
        return;
    std::unique_ptr<CDbItem> record(CreateItemOfType(type));
    if (!record)
        return;
    std::string name = record->GetFieldText(FIELD_NAME, 0);
    target->MakeUniqueName(name, FIELD_NAME);
    record->SetName(name);
    std::unique_ptr<CDbItem> edited(record->Edit(this));
    if (!edited)
        return;
    DoAddItem(target, target->m_contentType, edited.get());
}

CFolder* CMaltquillDoc::TakeNewRecipeFolder()
{
    CFolder* folder = m_pNewRecipeFolder ? m_pNewRecipeFolder : &m_recipeTable;
    m_pNewRecipeFolder = nullptr;
    return folder;
}

// ---- File > Import --------------------------------------------------------------------------

bool CMaltquillDoc::OnFileImport()
{
    FileChoice choice;
    choice.open = true;
    choice.title = "Import";
    choice.defaultExt = "mqx";
    choice.filter = "Maltquill Files (*.mqx; *.xml)|*.mqx; *.xml|All Files (*.*)|*.*||";
    std::string path;
    if (!GetPrompts().ChooseFile(choice, path) || path.empty())
        return false;
    return ImportDocument(path);
}

// ---- unit presets ---------------------------------------------------------------------------

void CMaltquillDoc::OnSetEnglishUnits()
{
    ApplyUnitPreset(GetOptions(), UNIT_PRESET_US);
    m_optionsTable.SetModified(1);
    UpdateAllViews(HINT_ALL, nullptr);
}

void CMaltquillDoc::OnSetMetricUnits()
{
    ApplyUnitPreset(GetOptions(), UNIT_PRESET_METRIC);
    m_optionsTable.SetModified(1);
    UpdateAllViews(HINT_ALL, nullptr);
}

// ---- emptying -------------------------------------------------------------------------------

void CMaltquillDoc::OnEmptyRecycleBin()
{
    if (m_recycleBin.IsEmpty())
        return;
    CFolder everything;  // a list of the records, not their owner
    for (CDbItem* item : m_recycleBin.Items())
        everything.Add(item);
    DoDeleteItems(&m_recycleBin, TYPE_RECYCLE, &everything, DELETE_EMPTY_RECYCLE);
}

void CMaltquillDoc::EmptyShoppingList(CFolder* list)
{
    if (!list)
        list = &m_shoppingList;
    if (list->m_contentType != TYPE_SHOPPING || list->IsEmpty())
        return;
    CFolder entries;
    for (CDbItem* item : list->Items())
        entries.Add(item);
    DoDeleteItems(list, TYPE_SHOPPING, &entries, DELETE_EMPTY_SHOPPING);
}

// ---- look-ups -------------------------------------------------------------------------------

CFolder* CMaltquillDoc::GetBrewLogFolder()
{
    CFolder* recipes = GetTable(TYPE_RECIPE);
    if (!recipes)
        return nullptr;
    const std::string name = ReadCharArray(GetOptions().m_brewLogFolder);
    for (CDbItem* item : recipes->Items())
        if (auto* folder = dynamic_cast<CFolder*>(item))
            if (folder->GetName() == name)
                return folder;
    CFolder log;
    log.m_contentType = TYPE_RECIPE;
    log.m_ownsItems = 1;
    log.m_expanded = 0;
    log.SetName(name);
    return dynamic_cast<CFolder*>(DoAddItem(recipes, TYPE_RECIPE, &log));
}

CDbItem* CMaltquillDoc::FindGrainByName(const std::string& name)
{
    for (CDbItem* item : m_grainTable.Items())
        if (item->GetType() == TYPE_GRAIN && item->GetFieldText(FIELD_NAME, 0) == name)
            return item;
    return nullptr;
}

bool CMaltquillDoc::HasBjcp2004Styles()
{
    return HasStyleGuide(m_styleTable, kBjcp2004);
}

bool CMaltquillDoc::HasBjcp2008Styles()
{
    return HasStyleGuide(m_styleTable, kBjcp2008);
}

void CMaltquillDoc::OnCheckStyleUpdate()
{
    COptions& options = GetOptions();
    if (options.m_styleGuideOffered != 0 || !HasBjcp2008Styles() ||
        ReadCharArray(options.m_styleGuideFilter) == kBjcp2008)
        return;
    const int answer = AfxMessageBox(
        "Would you like to use the new BJCP 2008 Beer Style Guide?\n\n"
        "(You can change this later from the options dialog)",
        MB_YESNO | MB_ICONQUESTION);
    if (answer == IDYES)
        CopyToCharArray(options.m_styleGuideFilter, kBjcp2008);
    options.m_styleGuideOffered = 1;
    m_optionsTable.SetModified(1);
}

// ---- preview in a window of its own -----------------------------------------------------------

bool CMaltquillDoc::PreviewInNewWindow(CDbItem* record)
{
    if (!record || !g_previewWindows)
        return false;
    return g_previewWindows->OpenItemPreview(record, record->GetFieldText(kFieldItem, 0));
}

// ---- enabling -------------------------------------------------------------------------------

bool CMaltquillDoc::IsItemCommandEnabled(int id)
{
    // A kind whose editor is not there yet cannot be inserted: its command stays grey.
    if (const int type = InsertCommandType(id))
        return GetTable(type) != nullptr && HasItemEditor(type);
    switch (id) {
    case ID_EMPTY_RECYCLE_BIN: return !m_recycleBin.IsEmpty();
    case ID_FILE_IMPORT:
    case ID_SET_METRIC_UNITS:
    case ID_SET_ENGLISH_UNITS: return true;
    case ID_PREVIEW_IN_NEW_WINDOW: return g_previewWindows != nullptr;
    // Mail goes through the desktop's mail program.
    case ID_FILE_SEND_MAIL: return IsProgramOnPath("xdg-email", std::getenv("PATH"));
    // The option pages and the wizard are not built yet: their commands stay grey rather
    // than open something that only looks like them.
    case ID_TOOLS_OPTIONS:
    case ID_REFRACTOMETER_SETTINGS:
    case ID_SETUP_WIZARD: return false;
    // Only a view that can export enables Export As.
    case ID_FILE_EXPORT_AS: return false;
    default: return false;
    }
}
