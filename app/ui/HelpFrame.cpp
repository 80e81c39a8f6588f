/*
 * Shows HTML pages in a pane under a toolbar whose buttons drive that pane. The constructor's flag
 * splits the frame into two lives. A preview frame gets a CPreviewBrowser, takes page paths as
 * given and is destroyed on close. The help frame registers itself as the help viewer, resolves
 * page paths first, keeps its placement in the profile, and is hidden on close so that it can be
 * shown again.
 */
#include "app/ui/HelpFrame.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include "app/HelpWindow.h"
#include "app/ui/WxHtmlPane.h"
#include "app/ui/WxText.h"
#include "platform/Profile.h"

namespace {
const char* const kSection = "HelpFrame";
const char* const kKey = "size";
}  // namespace

CHelpFrame::CHelpFrame(wxWindow* parent, const wxString& title, bool itemPreview)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(760, 620)), m_itemPreview(itemPreview)
{
    m_pane = new CWxHtmlPane(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pane, 1, wxEXPAND);
    SetSizer(sizer);

    wxToolBar* bar = CreateToolBar(wxTB_FLAT | wxTB_HORIZONTAL | wxTB_TEXT);
    auto art = [](const wxArtID& id) { return wxArtProvider::GetBitmapBundle(id, wxART_TOOLBAR); };
    bar->AddTool(ID_PRINT, wxString::FromUTF8("Print"), art(wxART_PRINT), wxString::FromUTF8("Print"));
    bar->AddTool(ID_PRINT_PREVIEW, wxString::FromUTF8("Preview"), art(wxART_FIND), wxString::FromUTF8("Print Preview"));
    bar->AddSeparator();
    bar->AddTool(ID_BACK, wxString::FromUTF8("Back"), art(wxART_GO_BACK), wxString::FromUTF8("Back"));
    bar->AddTool(ID_FORWARD, wxString::FromUTF8("Forward"), art(wxART_GO_FORWARD), wxString::FromUTF8("Forward"));
    bar->AddSeparator();
    bar->AddTool(ID_STOP, wxString::FromUTF8("Stop"), art(wxART_CROSS_MARK), wxString::FromUTF8("Stop"));
    bar->AddTool(ID_REFRESH, wxString::FromUTF8("Refresh"), art(wxART_REDO), wxString::FromUTF8("Refresh"));
    bar->Realize();

    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_pane->Print(); }, ID_PRINT);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_pane->PrintPreview(); }, ID_PRINT_PREVIEW);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_pane->GoBack(); }, ID_BACK);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_pane->GoForward(); }, ID_FORWARD);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_pane->Stop(); }, ID_STOP);
    Bind(wxEVT_TOOL, [this](wxCommandEvent&) { m_pane->Reload(); }, ID_REFRESH);
    Bind(wxEVT_CLOSE_WINDOW, &CHelpFrame::OnClose, this);

    if (m_itemPreview) {
        m_browser = std::make_unique<CPreviewBrowser>(m_pane);
    } else {
        const std::string index = GetHelpIndexPage();
        if (!index.empty())
            m_pane->ShowFile(index);
        RestorePlacement();
        SetHelpViewer(this);
    }
}

CHelpFrame::~CHelpFrame()
{
    if (!m_itemPreview)
        SavePlacement();
    // Compares first, so destroying a preview frame leaves another frame's registration in place.
    if (GetHelpViewer() == this)
        SetHelpViewer(nullptr);
}

// Returns false, leaving the frame's visibility and stacking as they were, when the path resolves
// to nothing or the pane can't show the page.
bool CHelpFrame::ShowPage(const std::string& path)
{
    const std::string page = m_itemPreview ? path : ResolveHelpPage(path);
    if (page.empty() || !m_pane->ShowFile(page))
        return false;
    Show();
    Raise();
    return true;
}

void CHelpFrame::OnClose(wxCloseEvent& event)
{
    // A close that can't be vetoed must really destroy the window, even for the help frame.
    if (m_itemPreview || !event.CanVeto()) {
        Destroy();
        return;
    }
    SavePlacement();
    Hide();
    event.Veto();
}

void CHelpFrame::SavePlacement()
{
    const wxRect r = GetRect();
    // wxRect's right and bottom are inclusive, so 1 is added to store exclusive edges: x 100 with
    // width 760 has GetRight() 859 and is stored as 860. RestorePlacement then gets the width back
    // by plain subtraction.
    CWindowRect w{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
    GetProfile().WriteString(kSection, kKey, FormatHelpPlacement(w));
}

void CHelpFrame::RestorePlacement()
{
    CWindowRect r;
    if (!ParseHelpPlacement(GetProfile().GetString(kSection, kKey), r))
        return;
    wxRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    const wxRect desk = wxGetClientDisplayRect();
    // Shrinking must precede the clamps below: std::clamp needs its low bound not above its high
    // one. With a desktop 1920 wide from 0 and a width of 760, x may run from 0 to 1919 - 760 + 1
    // = 1160.
    rect.width = std::min(rect.width, desk.width);
    rect.height = std::min(rect.height, desk.height);
    rect.x = std::clamp(rect.x, desk.x, desk.GetRight() - rect.width + 1);
    rect.y = std::clamp(rect.y, desk.y, desk.GetBottom() - rect.height + 1);
    SetSize(rect);
}
