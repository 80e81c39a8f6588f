// The editor registry: which dialog edits a record kind. The record's Edit asks it; the user
// interface registers one editor per item type when it starts (a test registers a scripted
// one). Without an editor for a kind, Edit changes nothing and returns null.
#pragma once

#include <functional>

class CDbItem;
class CMaltquillDoc;

// Shows the kind's editor modally on a working copy of record and returns a new clone of the
// edited copy on OK, null on Cancel. The record itself is never changed.
using ItemEditorFn = std::function<CDbItem*(const CDbItem& record, CMaltquillDoc* doc)>;

// Registers (or, with an empty function, removes) the editor of an item type; returns the one
// it replaces.
ItemEditorFn RegisterItemEditor(int type, ItemEditorFn editor);
bool HasItemEditor(int type);
// The registered editor of record's type on record; null when none is registered or the user
// cancels.
CDbItem* OpenItemEditor(const CDbItem& record, CMaltquillDoc* doc);
