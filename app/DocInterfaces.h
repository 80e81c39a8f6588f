// What the document needs from the user interface, declared by the core and implemented by the
// main frame, the views and the dialogs (tests use scripted fakes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CDbItem;
class CFolder;
class CUndoAction;

// View update hints.
enum : int { HINT_ALL = 0, HINT_UNDO = 57643, HINT_REDO = 57644 };

// A view of the document: told after every change.
class IDocObserver {
public:
    virtual ~IDocObserver() = default;
    virtual void OnUpdate(int hint, CUndoAction* action) = 0;
    // A table is about to change and records may be freed before the next OnUpdate: until
    // then the view reads nothing through the record pointers it keeps (a paint in between
    // shows empty rows).
    virtual void OnTablesChanging() {}
};

// The main frame as the document sees it. The document works without one (no frame yet, or
// headless): every call is then skipped.
class IShellHost {
public:
    virtual ~IShellHost() = default;
    virtual bool HasWindow() const = 0;
    virtual void PostCommand(int id) = 0;
    virtual void SendCommand(int id) = 0;
    // Removes every place of the navigation history that refers to the item or folder (or
    // anything inside the folder).
    virtual void RemoveFromHistory(CDbItem* itemOrFolder) = 0;
    // The recipe open in the recipe editor (the frame's current item), or null.
    virtual CDbItem* GetCurrentItem() const = 0;
    // Navigation tree: rebuild the recipe folder nodes; add, rename or remove the scratch-pad
    // node.
    virtual void FillFolderNodes(CFolder* recipeTable) = 0;
    virtual void UpdateDocumentNode(CFolder* scratchPad, bool shown) = 0;
    // Writes back an open recipe, keeps a list view's column widths.
    virtual void SaveActiveViewState() = 0;
    virtual void BringToFront() = 0;
    // Adds an opened document to the desktop's list of recent documents.
    virtual void AddToRecentDocuments(const std::string& path) = 0;
};

// The dialogs the document opens.
class IDocDialogs {
public:
    virtual ~IDocDialogs() = default;
    // "New Table Type": in/out the chosen item type code; false on Cancel.
    virtual bool ChooseNewTableType(int& type) = 0;
    // "Recover Table": out the table's item type code and the copy number; false on Cancel.
    virtual bool ChooseRecoverTable(int& type, int& copy) = 0;
};

// The system clipboard as bytes by format name.
class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual bool Has(const std::string& format) const = 0;
    // False when the clipboard cannot be opened.
    virtual bool Set(const std::string& format, const std::vector<uint8_t>& bytes) = 0;
    virtual bool Get(const std::string& format, std::vector<uint8_t>& bytes) const = 0;
};

// The item clipboard format.
inline constexpr const char* kItemClipboardFormat = "Zuqfnjgny_288a06lzkllgqo";
