/*
 * Moves blocks of bytes in named formats through the system clipboard, and applies edit commands
 * to the text field that has the focus. Has, Set and Get each open the clipboard, do their work
 * and close it again, and return false when it cannot be opened. FocusedTextCommand is separate
 * and works on the focused window alone.
 */
#include "app/ui/WxClipboard.h"

#include <memory>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textentry.h>
#include <wx/window.h>

bool CWxClipboard::Has(const std::string& format) const
{
    // Asking the X clipboard what it holds runs a nested event loop, whose menu and toolbar
    // updates ask again: that inner question is answered "no" instead of opening the
    // clipboard a second time.
    static bool asking = false;
    if (asking || !wxTheClipboard->Open())
        return false;
    asking = true;
    const bool has = wxTheClipboard->IsSupported(wxDataFormat(wxString::FromUTF8(format)));
    asking = false;
    wxTheClipboard->Close();
    return has;
}

bool CWxClipboard::Set(const std::string& format, const std::vector<uint8_t>& bytes)
{
    if (!wxTheClipboard->Open())
        return false;
    auto* records = new wxCustomDataObject(wxDataFormat(wxString::FromUTF8(format)));
    records->SetData(bytes.size(), bytes.data());
    auto* composite = new wxDataObjectComposite;
    // The composite owns what is added to it, and true makes the records its preferred format.
    composite->Add(records, true);
    // Text already on the clipboard is carried over beside the records. It has to be read before
    // SetData, which replaces the whole contents.
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject text;
        if (wxTheClipboard->GetData(text) && text.GetTextLength() < kMaxBytes)
            composite->Add(new wxTextDataObject(text.GetText()));
    }
    // The clipboard takes over the composite, so it is not deleted here.
    const bool ok = wxTheClipboard->SetData(composite);
    wxTheClipboard->Close();
    return ok;
}

bool CWxClipboard::Get(const std::string& format, std::vector<uint8_t>& bytes) const
{
    // Cleared first, so a failed call leaves no old bytes with the caller.
    bytes.clear();
    if (!wxTheClipboard->Open())
        return false;
    wxCustomDataObject data(wxDataFormat(wxString::FromUTF8(format)));
    bool ok = wxTheClipboard->IsSupported(data.GetFormat()) && wxTheClipboard->GetData(data);
    if (ok && data.GetSize() > kMaxBytes)
        ok = false;  // no archive of records is that large: refuse it rather than copy it
    if (ok) {
        const auto* p = static_cast<const uint8_t*>(data.GetData());
        // Copied out because the buffer goes with the local data object.
        bytes.assign(p, p + data.GetSize());
    }
    wxTheClipboard->Close();
    return ok;
}

void CWxClipboard::FlushAtExit()
{
    // Flush asks for the contents to stay available after the program ends.
    if (wxTheClipboard)
        wxTheClipboard->Flush();
}

bool FocusedTextCommand(int id, bool run, bool& enabled)
{
    wxWindow* focus = wxWindow::FindFocus();
    // The cast also gives null when no window has the focus.
    auto* text = dynamic_cast<wxTextEntry*>(focus);
    if (!text)
        return false;
    switch (id) {
    case 57634:
        enabled = text->CanCopy();
        if (run && enabled) text->Copy();
        // The result says that the text field answers for this command, not that it ran. With
        // nothing to copy, enabled is false and the result still true; with run false the call
        // just asks.
        return true;
    case 57635:
        enabled = text->CanCut();
        if (run && enabled) text->Cut();
        return true;
    case 57637:
        enabled = text->CanPaste();
        if (run && enabled) text->Paste();
        return true;
    case 57642:
        enabled = true;
        if (run) text->SelectAll();
        return true;
    // For other commands enabled is left untouched.
    default: return false;
    }
}
