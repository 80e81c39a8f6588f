// The commands every record editor shares, whatever its kind:
//   Print (57607): the form is saved into the working copy; when the main window prints the
//     working copy's report, that is all; otherwise the form is printed as its label/value
//     rows under the kind's title ("Hops - Cascade"). The water profile editor always prints
//     its form; the mash step editor has no Print.
//   Help (the Help button, F1): the help page of the dialog's id.
// The dialogs run them through their CWxForm, which finds the presenter behind the form.
#pragma once

#include <string>
#include <vector>

#include "app/FormPrinter.h"

class IFormCommandSource;
class IReportPrinting;

enum : int {
    IDC_EDITOR_PRINT = 57607,
    IDC_EDITOR_HELP = 57670,
};

// How an editor dialog prints: the title before the record's name, and whether it prints
// its form only (never the report).
struct EditorPrintRule {
    int dialogId;
    const char* titlePrefix;
    bool formOnly;
};
// The rule of a dialog id; null for a dialog without Print (the mash step editor, any dialog
// that is not a record editor).
const EditorPrintRule* FindEditorPrintRule(int dialogId);

// Where a form printed as rows goes (the user interface's form printer; tests record it).
class IFormPrintOut {
public:
    virtual ~IFormPrintOut() = default;
    virtual void PrintForm(const std::string& title, const std::vector<CFormPrintRow>& rows) = 0;
};

enum class EditorPrinted { Nothing, Report, Form };
// Print of the dialog `dialogId` over its presenter; printing may be null (no main window).
EditorPrinted PrintEditorForm(int dialogId, IFormCommandSource& source, IReportPrinting* printing,
                              IFormPrintOut* formOut);
// The help page of the dialog; false when it has none to show.
bool ShowEditorHelp(int dialogId);
