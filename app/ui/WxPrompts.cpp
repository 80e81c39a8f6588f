#include "app/ui/WxPrompts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "app/ui/WxText.h"

namespace {
// No icon bit leaves the choice to wx: a question mark for Yes/No, information otherwise.
long IconStyle(unsigned style)
{
    switch (style & MB_ICONMASK) {
    case MB_ICONERROR: return wxICON_ERROR;
    case MB_ICONQUESTION: return wxICON_QUESTION;
    case MB_ICONWARNING: return wxICON_WARNING;
    case MB_ICONINFORMATION: return wxICON_INFORMATION;
    default: return 0;
    }
}

// wxMessageDialog only knows OK, Yes, No and Cancel buttons, so the two other sets are relabelled:
// Retry/Cancel is OK/Cancel; Abort/Retry/Ignore is Cancel/No/Yes, which GTK lays out in that
// order and which makes Escape mean Abort, the answer that changes nothing.
long ButtonStyle(unsigned type, bool second)
{
    switch (type) {
    case MB_OKCANCEL:
    case MB_RETRYCANCEL: return wxOK | wxCANCEL | (second ? wxCANCEL_DEFAULT : wxOK_DEFAULT);
    case MB_YESNO: return wxYES_NO | (second ? wxNO_DEFAULT : wxYES_DEFAULT);
    case MB_YESNOCANCEL: return wxYES_NO | wxCANCEL | (second ? wxNO_DEFAULT : wxYES_DEFAULT);
    case MB_ABORTRETRYIGNORE: return wxYES_NO | wxCANCEL | (second ? wxNO_DEFAULT : wxCANCEL_DEFAULT);
    default: return wxOK;
    }
}

int Result(unsigned type, int shown)
{
    switch (type) {
    case MB_OKCANCEL: return shown == wxID_OK ? IDOK : IDCANCEL;
    case MB_RETRYCANCEL: return shown == wxID_OK ? IDRETRY : IDCANCEL;
    // Closing a Yes/No box without a button answers No: the choice that does nothing.
    case MB_YESNO: return shown == wxID_YES ? IDYES : IDNO;
    case MB_YESNOCANCEL: return shown == wxID_YES ? IDYES : shown == wxID_NO ? IDNO : IDCANCEL;
    case MB_ABORTRETRYIGNORE: return shown == wxID_YES ? IDIGNORE : shown == wxID_NO ? IDRETRY : IDABORT;
    default: return IDOK;
    }
}

// "Description|*.ext|..." with the trailing "||" some callers still write.
wxString Wildcard(const std::string& filter)
{
    std::string f = filter;
    while (!f.empty() && f.back() == '|')
        f.pop_back();
    return f.empty() ? wxString(wxFileSelectorDefaultWildcardStr) : WxFrom1252(f);
}
// The path the dialog accepted. A modal-dialog hook (test automation) answers before the GTK
// chooser runs, so the chooser holds no file; then only the path handed to SetPath() is the answer.
wxString AcceptedPath(const wxFileDialog& dlg)
{
    const wxString path = dlg.GetPath();
    return path.empty() ? dlg.wxFileDialogBase::GetPath() : path;
}
}  // namespace

int CWxPrompts::Message(const std::string& text, const std::string& caption, unsigned style)
{
    const unsigned type = style & MB_TYPEMASK;
    const bool second = (style & MB_DEFBUTTON2) != 0;
    wxMessageDialog dlg(nullptr, WxFrom1252(text), WxFrom1252(caption),
                        ButtonStyle(type, second) | IconStyle(style) | wxCENTRE);
    if (type == MB_RETRYCANCEL)
        dlg.SetOKCancelLabels(_("&Retry"), _("Cancel"));
    else if (type == MB_ABORTRETRYIGNORE)
        dlg.SetYesNoCancelLabels(_("&Ignore"), _("&Retry"), _("&Abort"));
    return Result(type, dlg.ShowModal());
}

bool CWxPrompts::ChooseFile(const FileChoice& choice, std::string& path)
{
    wxString dir, name;
    if (!choice.initialPath.empty()) {
        const wxString initial = WxFromPath(choice.initialPath);
        if (initial.EndsWith("/") || wxFileName::DirExists(initial)) {
            dir = initial;
        } else {
            const wxFileName fn(initial);
            dir = fn.GetPath();
            name = fn.GetFullName();
        }
    }
    wxString title = WxFrom1252(choice.title);
    if (title.empty())
        title = choice.open ? _("Open") : _("Save As");
    wxString ext = WxFrom1252(choice.defaultExt);
    if (ext.StartsWith("."))
        ext.erase(0, 1);
    const long style = choice.open ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (wxFD_SAVE | wxFD_OVERWRITE_PROMPT);

    for (;;) {
        wxFileDialog dlg(nullptr, title, dir, name, Wildcard(choice.filter), style);
        if (dlg.ShowModal() != wxID_OK)
            return false;
        wxFileName chosen(AcceptedPath(dlg));
        if (!chosen.IsOk() || chosen.GetFullName().empty())
            return false;
        // A name typed without an extension gets the default one. The dialog asked about
        // overwriting only the name as typed, so a file that exists under the completed name is
        // asked about here; No goes back to the dialog.
        if (!choice.open && !ext.empty() && !chosen.HasExt()) {
            chosen.SetExt(ext);
            if (chosen.FileExists()) {
                wxMessageDialog ask(nullptr,
                                    wxString::Format(_("%s already exists.\nDo you want to replace it?"),
                                                     chosen.GetFullName()),
                                    title, wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE);
                if (ask.ShowModal() != wxID_YES) {
                    dir = chosen.GetPath();
                    name = chosen.GetFullName();
                    continue;
                }
            }
        }
        path = WxToPath(chosen.GetFullPath());
        return true;
    }
}
