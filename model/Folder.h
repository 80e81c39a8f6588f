// CFolder: the one container of the data model. Every table, the recycle bin, the shopping
// list, the scratch pad, each recipe's ingredient list, every list's rows and every filter
// result is a folder tree. A folder is itself a record (type 302) and stores itself in the
// folder archive, the layout of table files, scratch-pad documents and clipboard transfers.
#pragma once

#include <string>
#include <vector>

#include "model/DbItem.h"

class CItemFilter;
class CColumnSet;

// Folder archives nest no deeper than this; deeper data fails with the file exception.
constexpr int kMaxFolderDepth = 64;

class CFolder : public CDbItem {
public:
    CFolder();
    ~CFolder() override;
    // A folder may own its items: a member-wise copy would delete them twice. Copies go
    // through CopyFrom or Clone.
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;

    // Record interface.
    void Serialize(CArchive& ar) override;
    int WriteReport(CReportWriter* writer, int flags, const CReportTemplate* tmpl) override;
    int MatchScore(const CDbItem* other) const override;
    bool WriteHtml(CReportWriter* writer) override;
    const ColumnDef* GetColumns() const override;
    bool GetTipText(std::string& text) const override;
    void SetName(const std::string& name) override;
    CDbItem* CreateNew() const override;
    int GetType() const override { return TYPE_FOLDER; }
    CDbItem* Edit(CMaltquillDoc* doc) override;
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    void CopyFrom(const CDbItem* other) override;

    // Container operations.
    int Add(CDbItem* item);
    void AddAll(const CFolder* other);
    int InsertAt(int index, CDbItem* item);
    CDbItem* GetAt(int index) const;
    CDbItem* GetItem(int index) const { return GetAt(index); }
    void SetAt(int index, CDbItem* item);
    int IndexOf(const CDbItem* item) const;
    void Remove(CDbItem* item);
    void RemoveAt(int index);
    void RemoveAll();
    int GetCount() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void SetModified(int flag);
    bool IsModified() const { return m_modified != 0; }
    CFolder* GetRoot();
    void SetNameFromContentType();
    void MakeUniqueName(std::string& name, int fieldId) const;
    CDbItem* FindBestMatch(const CDbItem* item) const;
    CDbItem* FindBestMatchInventory(const CDbItem* item, double& amount) const;
    void Merge(CFolder* other);
    int CopyMatching(CFolder* destination, const CItemFilter* filter, bool clearFirst);
    int CollectMatching(CFolder* destination, const CItemFilter* filter, bool clearFirst);
    void Sort(const int* keys);
    void SortByColumns(const CColumnSet* columns);
    void GetCellText(int row, int column, const CColumnSet* columns, std::string& text) const;
    bool EditItem(CMaltquillDoc* doc, CFolder* target, int index);
    void ImportFromArchive(CMaltquillDoc* doc, CArchive& ar);

    const std::string& GetName() const { return m_name; }
    const std::vector<CDbItem*>& Items() const { return m_items; }

    int32_t m_expanded = 1;
    CFolder* m_parent = nullptr;
    std::string m_name;  // at most 127 characters
    int32_t m_contentType = 0;
    int32_t m_modified = 0;
    int32_t m_ownsItems = 0;

private:
    std::vector<CDbItem*> m_items;
};

// Sorts items with CDbItem::Compare and a key list. Safe for any comparator, including the
// non-transitive hop-time key: it never reads outside the range and always terminates.
void SortItems(std::vector<CDbItem*>& items, const int* keys);

// Hook for the folder's Edit: records the folder as the frame's current folder and posts the
// command that lists it. Installed by the main frame; nothing happens without one.
extern void (*g_folderEditHook)(CFolder* folder);
// Writes a recipe's brew-steps sheet when its brew-sheet template file is missing; installed by
// the recipe printout.
extern void (*g_writeBrewSheetHook)(CDbItem* recipe, CReportWriter* writer);
// Hook for EditItem's undoable replace; installed by the document.
extern void (*g_replaceItemHook)(CMaltquillDoc* doc, CFolder* target, int contentType,
                                 CDbItem* oldItem, CDbItem* newItem);
// Hook for ImportFromArchive's undoable import; installed by the document.
extern void (*g_importItemsHook)(CMaltquillDoc* doc, CFolder* target, int contentType,
                                 CFolder* items);
