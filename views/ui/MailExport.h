// Mailing an export: the chosen records are written in the chosen format into the private mail
// folder under a name made from the frame's title, and the desktop's mail program is started
// with that file as attachment (an argument vector, never a shell command line).
#pragma once

#include "views/ExportModel.h"

class CFolder;
class wxWindow;

// False when the file could not be written or the mail program not started (the user is told).
bool MailExport(wxWindow* parent, const exporting::Choices& choices, CFolder* folder);
