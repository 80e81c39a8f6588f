#include "app/Document.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <unordered_set>

#include "app/DragDrop.h"
#include "app/UndoAction.h"
#include "model/Options.h"
#include "platform/Archive.h"
#include "platform/Prompts.h"
#include "report/ReportWriter.h"

int g_undoBusy = 0;
int g_redoBusy = 0;
int g_treeRefreshBusy = 0;
int g_optionsOnCalendarPage = 0;

int (*g_importBeerXmlHook)(const std::string& path, CFolder* folder) = nullptr;
void (*g_mergeNewDataHook)(CMaltquillDoc* doc) = nullptr;
bool (*g_exportSaveAttachmentHook)(void* exportWizard, const std::string& path) = nullptr;

namespace {
const char kScratchPadName[] = "Scratch Pad";
constexpr size_t kMaxFolderName = 127;

// The file name without folder and without its extension.
std::string FileStem(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

std::string UpperExtension(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string ext = path.substr(dot + 1);
    for (char& c : ext)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

bool IsNewTableType(int type)
{
    for (const TableTypeChoice& c : kNewTableTypes)
        if (c.type == type)
            return true;
    return false;
}

// Whether the path lies in the system's temporary folder (compared over that folder's length,
// its closing separator included, so that a sibling such as "/tmpfiles" is not taken for it).
bool IsInTempFolder(const std::string& path)
{
    std::error_code ec;
    std::string temp = std::filesystem::temp_directory_path(ec).string();
    if (ec || temp.empty())
        return false;
    if (temp.back() != '/')
        temp += '/';
    return path.compare(0, temp.size(), temp) == 0;
}
}  // namespace

// ---- construction ----------------------------------------------------------------------------

CMaltquillDoc::CMaltquillDoc()
{
    struct Table {
        CFolder* folder;
        int type;
    };
    const Table tables[] = {
        {&m_equipmentTable, TYPE_EQUIPMENT}, {&m_scratchPad, TYPE_RECIPE},
        {&m_recycleBin, TYPE_RECYCLE},       {&m_miscTable, TYPE_MISC},
        {&m_hopsTable, TYPE_HOPS},           {&m_grainTable, TYPE_GRAIN},
        {&m_styleTable, TYPE_STYLE},         {&m_yeastTable, TYPE_YEAST},
        {&m_waterTable, TYPE_WATER},         {&m_recipeTable, TYPE_RECIPE},
        {&m_shoppingList, TYPE_SHOPPING},    {&m_mashTable, TYPE_MASH},
        {&m_notesTable, TYPE_NOTES},
    };
    for (const Table& t : tables) {
        t.folder->m_contentType = t.type;
        t.folder->m_ownsItems = 1;
        // The mash-profile table keeps the folder's default name until its file is loaded.
        if (t.folder != &m_mashTable && t.folder != &m_scratchPad)
            t.folder->SetNameFromContentType();
    }
    m_undoList.m_ownsItems = 1;
    m_redoList.m_ownsItems = 1;
    m_optionsTable.m_contentType = TYPE_OPTIONS;
    m_optionsTable.Add(&GetOptions());
    m_optionsTable.m_modified = 0;
    g_optionsOnCalendarPage = 0;
}

CMaltquillDoc::~CMaltquillDoc()
{
    for (auto it = m_previewWriters.rbegin(); it != m_previewWriters.rend(); ++it)
        delete *it;
    m_previewWriters.clear();
    // The actions go first: they may own records and point at the tables.
    m_redoList.RemoveAll();
    m_undoList.RemoveAll();
}

// ---- the user interface ----------------------------------------------------------------------

void CMaltquillDoc::AddObserver(IDocObserver* observer)
{
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void CMaltquillDoc::RemoveObserver(IDocObserver* observer)
{
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

namespace {
// A view may register or unregister views while it is told: walk a copy, and skip those that
// left in the meantime.
template <class Tell>
void TellObservers(const std::vector<IDocObserver*>& live, Tell tell)
{
    const std::vector<IDocObserver*> observers = live;
    for (IDocObserver* o : observers)
        if (std::find(live.begin(), live.end(), o) != live.end())
            tell(o);
}
}  // namespace

void CMaltquillDoc::UpdateAllViews(int hint, CUndoAction* action)
{
    TellObservers(m_observers, [&](IDocObserver* o) { o->OnUpdate(hint, action); });
}

void CMaltquillDoc::NotifyTablesChanging()
{
    // A drag keeps plain pointers to its records and folders; whatever leaves the tables now
    // must not be reached through it afterwards.
    ForgetDrag();
    TellObservers(m_observers, [](IDocObserver* o) { o->OnTablesChanging(); });
}

bool CMaltquillDoc::PostToFrame(int id)
{
    if (!m_shell || !m_shell->HasWindow())
        return false;
    m_shell->PostCommand(id);
    return true;
}

// ---- tables ----------------------------------------------------------------------------------

CFolder* CMaltquillDoc::GetTable(int code)
{
    switch (code) {
    case TYPE_HOPS: return &m_hopsTable;
    case TYPE_GRAIN: return &m_grainTable;
    case TYPE_STYLE: return &m_styleTable;
    case TYPE_WATER: return &m_waterTable;
    case TYPE_YEAST: return &m_yeastTable;
    case TYPE_RECIPE: return &m_recipeTable;
    case TYPE_MISC: return &m_miscTable;
    case TYPE_RECYCLE: return &m_recycleBin;
    case TYPE_OPTIONS: return &m_optionsTable;
    case TYPE_SHOPPING: return &m_shoppingList;
    case TYPE_MASH: return &m_mashTable;
    case TYPE_EQUIPMENT: return &m_equipmentTable;
    case TYPE_NOTES: return &m_notesTable;
    default: return nullptr;
    }
}

void CMaltquillDoc::RefreshNavigationTree()
{
    if (g_treeRefreshBusy)
        return;
    g_treeRefreshBusy = 1;
    if (m_shell) {
        m_shell->FillFolderNodes(&m_recipeTable);
        m_shell->UpdateDocumentNode(&m_scratchPad, m_bDocumentOpen != 0);
    }
    g_treeRefreshBusy = 0;
}

void CMaltquillDoc::PurgeUndoForTable(CFolder* table)
{
    if (!table)
        return;
    // An action that goes takes the records it owns with it, so every action that refers to one
    // of those goes too, whatever table it works in; repeat until nothing more is found.
    const CUndoAction* running = CUndoAction::GetRunningAction();
    std::unordered_set<const CDbItem*> gone;
    std::unordered_set<const CDbItem*> doomed;
    for (bool found = true; found;) {
        found = false;
        for (CFolder* list : {&m_undoList, &m_redoList}) {
            for (CDbItem* item : list->Items()) {
                auto* action = dynamic_cast<CUndoAction*>(item);
                if (!action || action == running || doomed.count(action))
                    continue;
                if (action->m_pSourceRoot != table && action->m_pDestRoot != table && !action->RefersToAny(gone))
                    continue;
                doomed.insert(action);
                action->CollectOwnedRecords(gone);
                found = true;
            }
        }
    }
    for (CFolder* list : {&m_undoList, &m_redoList})
        for (int i = list->GetCount() - 1; i >= 0; --i)
            if (doomed.count(list->GetAt(i)))
                list->RemoveAt(i);
}

void CMaltquillDoc::PurgeUndoForItem(CDbItem* itemOrFolder)
{
    PurgeUndoForRecords(this, itemOrFolder);
}

// ---- the open document -----------------------------------------------------------------------

void CMaltquillDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        CFolder& folder = m_bExportMode ? m_exportTable : m_scratchPad;
        ar.WriteInt32(folder.m_contentType);
        folder.Serialize(ar);
        return;
    }
    const int32_t type = ar.ReadInt32();
    if (!IsDocumentContentType(type))
        throw CFileException("unknown content type " + std::to_string(type));
    m_scratchPad.m_contentType = type;
    m_scratchPad.Serialize(ar);
    // Bytes after the folder mean a damaged count or record: saving would lose them for good.
    if (ar.Remaining() != 0)
        throw CFileException("bytes after the document");
    // The folder's own stored type is the document's type, as long as it is one the program
    // knows; the leading code stands in for one it does not.
    if (!IsDocumentContentType(m_scratchPad.m_contentType))
        m_scratchPad.m_contentType = type;
    DropMisfits(&m_scratchPad, m_scratchPad.m_contentType);
    m_scratchPad.m_modified = 0;
}

void CMaltquillDoc::ForgetScratchPad()
{
    if (m_shell)
        m_shell->RemoveFromHistory(&m_scratchPad);
    PurgeUndoForTable(&m_scratchPad);
}

void CMaltquillDoc::DeleteContents()
{
    NotifyTablesChanging();
    // Nothing can point into the scratch pad before the first clearing has loaded the tables.
    const bool firstClearing = !m_bTablesLoaded;
    if (!m_bTablesLoaded) {
        // Closing before anything was loaded (the file named at start-up could not be read)
        // loads nothing: there is nothing to save either.
        if (!m_closing) {
            LoadAllTables();
            m_bTablesLoaded = 1;
        }
    } else {
        SaveAllTables();
    }
    // Places and actions that point into the scratch pad would outlive its records: so would
    // an action of another table that still names one of them. That holds for an empty pad
    // too: its undone actions own records that a repeat would put back into it.
    if (!firstClearing) {
        ForgetScratchPad();
        PurgeUndoForItem(&m_scratchPad);
    }
    m_scratchPad.RemoveAll();
    CDocumentBase::DeleteContents();
}

bool CMaltquillDoc::OnNewDocument()
{
    if (!CDocumentBase::OnNewDocument())
        return false;
    m_scratchPad.RemoveAll();
    m_scratchPad.SetName(kScratchPadName);
    SetTitle(kScratchPadName);
    if (m_bDocumentOpen) {
        // The dialog starts on "Recipe" each time; Cancel keeps the current content type.
        int type = TYPE_RECIPE;
        if (m_dialogs && m_dialogs->ChooseNewTableType(type) && IsNewTableType(type))
            m_scratchPad.m_contentType = type;
        RefreshNavigationTree();
        PostToFrame(ID_SHOW_DOCUMENT);
    }
    m_bDocumentOpen = 1;
    return true;
}

void CMaltquillDoc::NameScratchPadAfter(const std::string& path)
{
    std::string name = FileStem(path);
    if (name.size() > kMaxFolderName)
        name.resize(kMaxFolderName);
    m_scratchPad.SetName(name);
}

bool CMaltquillDoc::ImportDocument(const std::string& path)
{
    return OnFileOpen(path);
}

bool CMaltquillDoc::OnOpenDocument(const std::string& path)
{
    const bool beerXml = UpperExtension(path) == "XML";
    if (beerXml) {
        if (!SaveQuestionAsked() && !SaveModified())
            return false;
        // The records read the settings (units, the default recipe), so the tables load
        // before the file is read.
        if (!m_bTablesLoaded && !m_closing) {
            LoadAllTables();
            m_bTablesLoaded = 1;
        }
        // Read aside: a file that cannot be read or is no BeerXML is reported and the open
        // document stays as it was.
        CFolder incoming;
        incoming.m_ownsItems = 1;
        incoming.m_contentType = TYPE_RECIPE;
        const int result = g_importBeerXmlHook ? g_importBeerXmlHook(path, &incoming)
                                               : IMPORT_CANNOT_READ;
        if (result != IMPORT_OK) {
            AfxMessageBox(result == IMPORT_NOT_BEERXML
                              ? "Not a valid BeerXML File - Import Cancelled"
                              : "Could not import document - Operation cancelled!",
                          MB_OK);
            return false;
        }
        DeleteContents();
        m_scratchPad.RemoveAll();
        const int32_t modified = incoming.m_modified;  // as the import left it
        for (CDbItem* item : incoming.Items())
            m_scratchPad.Add(item);
        incoming.m_ownsItems = 0;
        incoming.RemoveAll();
        m_scratchPad.m_contentType =
            IsDocumentContentType(incoming.m_contentType) ? incoming.m_contentType : TYPE_RECIPE;
        DropMisfits(&m_scratchPad, m_scratchPad.m_contentType);
        m_scratchPad.m_modified = modified;
    } else {
        try {
            if (!CDocumentBase::OnOpenDocument(path))
                return false;
        } catch (const std::exception&) {
            AfxMessageBox("Could not import document - Operation cancelled!", MB_OK);
            m_scratchPad.RemoveAll();
            m_scratchPad.m_contentType = TYPE_RECIPE;
            // The emptied scratch pad must not be saved over the document that was open.
            m_scratchPad.SetName(kScratchPadName);
            ClearPathName();
            SetTitle(kScratchPadName);
            SetModifiedFlag(false);
            return false;
        }
    }
    m_bDocumentOpen = 1;
    NameScratchPadAfter(path);
    if (beerXml) {
        // An imported BeerXML file stays untitled: saving asks for a file of the program's own
        // format instead of writing over the user's BeerXML file.
        ClearPathName();
        SetTitle(m_scratchPad.GetName());
        AddToRecentFiles(path);
    } else {
        SetPathName(path);
    }
    PostToFrame(ID_SHOW_DOCUMENT);
    if (m_shell && !IsInTempFolder(path))
        m_shell->AddToRecentDocuments(path);
    return true;
}

bool CMaltquillDoc::OnSaveDocument(const std::string& path)
{
    if (m_bExportMode) {
        if (!m_pExportWizard || !g_exportSaveAttachmentHook)
            return false;
        return g_exportSaveAttachmentHook(m_pExportWizard, path);
    }
    // Storing clears the scratch pad's modified flags; a failed write gives them back.
    const ModifiedFlags flags = SaveModifiedFlags(&m_scratchPad);
    const bool ok = CDocumentBase::OnSaveDocument(path);
    if (!ok) {
        RestoreModifiedFlags(flags);
        return false;
    }
    if (!m_bExportMode) {
        NameScratchPadAfter(path);
        RefreshNavigationTree();
    }
    return true;
}

bool CMaltquillDoc::SaveModified()
{
    // Switching to My Recipes writes an open recipe back to its table first.
    if (m_shell && m_shell->HasWindow())
        m_shell->SendCommand(ID_VIEW_MY_RECIPES);
    ForgetScratchPad();
    SaveAllTables();
    SetModifiedFlag(m_scratchPad.IsModified());
    return CDocumentBase::SaveModified();
}

void CMaltquillDoc::OnCloseDocument()
{
    if (m_shell && m_shell->HasWindow())
        m_shell->SaveActiveViewState();
    SaveAllTables();
    ForgetScratchPad();
    m_closing = true;
    CDocumentBase::OnCloseDocument();
    m_closing = false;
    ReportWriteFailures();
}

// ---- helpers shared with the table files -----------------------------------------------------

bool IsDocumentContentType(int type)
{
    switch (type) {
    case TYPE_HOPS:
    case TYPE_GRAIN:
    case TYPE_STYLE:
    case TYPE_WATER:
    case TYPE_YEAST:
    case TYPE_RECIPE:
    case TYPE_MISC:
    case TYPE_RECYCLE:
    case TYPE_SHOPPING:
    case TYPE_MASH:
    case TYPE_EQUIPMENT:
    case TYPE_NOTES: return true;
    default: return false;
    }
}

bool FitsTable(const CDbItem* item, int contentType)
{
    const int type = item->GetType();
    if (contentType == TYPE_RECYCLE)
        return type == TYPE_FOLDER || (IsDocumentContentType(type) && type != TYPE_RECYCLE);
    return type == contentType || (type == TYPE_FOLDER && contentType == TYPE_RECIPE);
}

int DropMisfits(CFolder* folder, int contentType)
{
    int dropped = 0;
    for (int i = folder->GetCount() - 1; i >= 0; --i) {
        CDbItem* item = folder->GetAt(i);
        if (!FitsTable(item, contentType)) {
            folder->RemoveAt(i);
            ++dropped;
        } else if (item->IsFolder()) {
            // A folder inside a table holds the table's kind. Folders live only in recipe
            // tables, so one in the recycle bin is a recipe folder and holds recipes.
            const int kind = contentType == TYPE_RECYCLE ? TYPE_RECIPE : contentType;
            auto* sub = static_cast<CFolder*>(item);
            sub->m_contentType = kind;
            dropped += DropMisfits(sub, kind);
        }
    }
    return dropped;
}

ModifiedFlags SaveModifiedFlags(CFolder* root)
{
    ModifiedFlags flags;
    std::vector<CFolder*> pending{root};
    while (!pending.empty()) {
        CFolder* f = pending.back();
        pending.pop_back();
        flags.emplace_back(f, f->m_modified);
        for (CDbItem* item : f->Items())
            if (item->IsFolder())
                pending.push_back(static_cast<CFolder*>(item));
    }
    return flags;
}

void RestoreModifiedFlags(const ModifiedFlags& flags)
{
    for (const auto& [folder, flag] : flags)
        folder->m_modified = flag;
}
