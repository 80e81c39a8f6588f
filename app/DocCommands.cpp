/*
 * Fills a command map with small callbacks that forward to the document. They hold the raw doc
 * pointer, so the document must outlive the map's use of them. Since each Add replaces an earlier
 * handler of the same id, adding twice does no more than adding once.
 */
#include "app/DocCommands.h"

#include "app/DocItems.h"
#include "app/Document.h"

void AddDocumentCommands(CCommandMap& map, CMaltquillDoc* doc)
{
    // Whether Undo is enabled is the result of GetUndoMenuText, whose text is thrown away there.
    // The text callback returns true regardless, so the text is replaced even while Undo is
    // disabled.
    map.Add(
        ID_EDIT_UNDO, [doc] { doc->OnEditUndo(); },
        [doc] { std::string t; return doc->GetUndoMenuText(t); }, {},
        [doc](std::string& t) { doc->GetUndoMenuText(t); return true; });
    map.Add(
        ID_EDIT_REDO, [doc] { doc->OnEditRedo(); },
        [doc] { std::string t; return doc->GetRedoMenuText(t); }, {},
        [doc](std::string& t) { doc->GetRedoMenuText(t); return true; });

    // The item commands decide their own enabling.
    auto enabled = [doc](int id) { return [doc, id] { return doc->IsItemCommandEnabled(id); }; };
    // Each callback captures its own copy of id, so one loop serves all the insert commands.
    for (int id : {ID_INSERT_HOPS, ID_INSERT_GRAIN, ID_INSERT_STYLE, ID_INSERT_YEAST, ID_INSERT_WATER,
                   ID_INSERT_MISC, ID_INSERT_SHOPPING, ID_INSERT_MASH, ID_INSERT_EQUIPMENT, ID_INSERT_NOTE})
        map.Add(id, [doc, id] { doc->OnInsertItem(id); }, enabled(id));
    map.Add(ID_FILE_IMPORT, [doc] { doc->OnFileImport(); }, enabled(ID_FILE_IMPORT));
    map.Add(ID_SET_ENGLISH_UNITS, [doc] { doc->OnSetEnglishUnits(); }, enabled(ID_SET_ENGLISH_UNITS));
    map.Add(ID_SET_METRIC_UNITS, [doc] { doc->OnSetMetricUnits(); }, enabled(ID_SET_METRIC_UNITS));
    map.Add(ID_EMPTY_RECYCLE_BIN, [doc] { doc->OnEmptyRecycleBin(); }, enabled(ID_EMPTY_RECYCLE_BIN));
    // Posted once at every start, after the tables loaded.
    map.Add(ID_STYLE_GUIDE_OFFER, [doc] { doc->OnCheckStyleUpdate(); });
}
