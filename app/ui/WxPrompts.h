// The wxWidgets side of Prompts: message boxes become wxMessageDialog, file choices become
// wxFileDialog. Installed by the application object for the life of the program.
#pragma once

#include <string>

#include "platform/Prompts.h"

class CWxPrompts final : public Prompts {
public:
    // text and caption in Windows-1252; style is MB_* buttons | MB_ICON* | MB_DEFBUTTON2.
    int Message(const std::string& text, const std::string& caption, unsigned style) override;
    // The title, filter and default extension are Windows-1252; the initial path and the
    // chosen path are native file-system paths.
    bool ChooseFile(const FileChoice& choice, std::string& path) override;
};
