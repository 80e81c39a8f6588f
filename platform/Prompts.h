// Prompts: every message box, question and file choice the core needs from the user goes
// through this interface. The program installs a wxWidgets implementation; tests install a
// scripted fake that fails on any prompt it did not expect.
#pragma once

#include <string>

// Button sets and icons of a message box (the values the stored help contexts expect).
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_TYPEMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
};

// Results.
enum : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct FileChoice {
    bool open = true;           // an Open dialog, else Save As
    std::string title;          // Windows-1252
    std::string defaultExt;     // without the dot
    std::string initialPath;    // folder and/or file name
    std::string filter;         // "Description|*.ext|..." pairs
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // text and caption in Windows-1252; returns one of the ID... results.
    virtual int Message(const std::string& text, const std::string& caption, unsigned style) = 0;
    // Returns false on Cancel; path receives the chosen file.
    virtual bool ChooseFile(const FileChoice& choice, std::string& path) = 0;
};

// The installed implementation. Without one, messages go to standard error and take the
// default button (OK, Yes, or the second button with MB_DEFBUTTON2).
Prompts& GetPrompts();
// Installs p (not owned); null restores the standard-error fallback. Returns the previous one.
Prompts* SetPrompts(Prompts* p);

// The program's message box: caption "Maltquill".
int AfxMessageBox(const std::string& text, unsigned style = MB_OK);
int AfxMessageBox(int stringId, unsigned style = MB_OK);
