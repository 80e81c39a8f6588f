// The document's commands on the command route (after the active view): Undo and Redo with
// their menu texts. Further document commands add themselves to the same map.
#pragma once

#include "app/CommandRoute.h"

class CMaltquillDoc;

void AddDocumentCommands(CCommandMap& map, CMaltquillDoc* doc);
