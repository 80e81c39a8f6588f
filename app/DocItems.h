// The document's item commands and the operations other parts use to create records: insert
// through the kind's editor, import, unit presets, emptying the recycle bin and the shopping
// list, the brew-log folder, the style-guide offer and the preview window.
#pragma once

#include <string>

class CFolder;

// The document's BeerXML import (installed as g_importBeerXmlHook): reads the file and, when
// it holds a BeerXML list, replaces the folder's records by its records.
int ImportBeerXmlIntoFolder(const std::string& path, CFolder* folder);

// The document's item command ids.
enum : int {
    ID_INSERT_HOPS = 211,
    ID_INSERT_GRAIN = 222,
    ID_INSERT_STYLE = 255,
    ID_INSERT_YEAST = 327,
    ID_INSERT_WATER = 351,
    ID_INSERT_MISC = 370,
    ID_INSERT_SHOPPING = 519,
    ID_INSERT_MASH = 553,
    ID_INSERT_EQUIPMENT = 661,
    ID_INSERT_NOTE = 940,
    ID_NEW_RECIPE = 285,
    ID_TOOLS_OPTIONS = 409,
    ID_EMPTY_RECYCLE_BIN = 423,
    ID_REFRACTOMETER_SETTINGS = 727,
    ID_FILE_IMPORT = 890,
    ID_PREVIEW_IN_NEW_WINDOW = 900,
    ID_SET_METRIC_UNITS = 993,
    ID_SET_ENGLISH_UNITS = 994,
    ID_FILE_EXPORT_AS = 57604,
    ID_FILE_SEND_MAIL = 57612,
};

// The record kind an Insert command makes, or 0 for any other id.
int InsertCommandType(int commandId);
// Whether an executable of that name is in one of the absolute folders of a PATH-style list.
bool IsProgramOnPath(const std::string& name, const char* pathVariable);

class CDbItem;

// Windows of their own for one record's report (View > Preview item in New Window). The user
// interface implements it with a top-level window that owns its report writer and is destroyed
// when closed, removing its temporary file; tests use a fake.
class IItemPreviewWindows {
public:
    virtual ~IItemPreviewWindows() = default;
    // Opens a window titled `title` showing the record's report by its kind's current
    // template; false when none could be made.
    virtual bool OpenItemPreview(CDbItem* record, const std::string& title) = 0;
};
// Installs the implementation (not owned; null: none, and previews are not offered).
void SetItemPreviewWindows(IItemPreviewWindows* windows);
IItemPreviewWindows* GetItemPreviewWindows();
