/*
 * Holds the two tables through which view code hands its windows to the frame: a map of main view
 * factories keyed by kind and command, and a set of five pane factories. Registering code fills
 * them, often during static initialisation, and lookups read them later. CreatePlaceholderPane
 * builds the plain window used where a lookup finds nothing.
 */
#include "app/ui/ViewFactory.h"

#include <map>
#include <utility>

#include <wx/font.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/ui/WxText.h"

namespace {
// Function-local statics: factories register from static objects of other files, in any order.
std::map<std::pair<int, int>, ViewFactory>& Registry()
{
    static std::map<std::pair<int, int>, ViewFactory> registry;
    return registry;
}

struct Panes {
    PaneFactory preview, tips, navigation, title, printBrowser;
};
Panes& GetPanes()
{
    // All five start as empty functions, so a caller must test what a getter returns before
    // calling it.
    static Panes panes;
    return panes;
}
}  // namespace

bool RegisterViewFactory(ViewKind kind, ViewFactory factory, int command)
{
    // Registering the same kind and command again replaces the earlier factory.
    Registry()[{int(kind), command}] = std::move(factory);
    return true;
}

const ViewFactory* FindViewFactory(ViewKind kind, int command)
{
    auto& reg = Registry();
    auto it = reg.find({int(kind), command});
    // With Tool registered for 160 and for 0, command 160 gets its own factory and 161 gets the
    // general one.
    if (it == reg.end())
        it = reg.find({int(kind), 0});
    // An empty function counts as none. The pointer leads into the map, whose entries stay put
    // when others are added.
    return it == reg.end() || !it->second ? nullptr : &it->second;
}

void SetPreviewPaneFactory(PaneFactory f) { GetPanes().preview = std::move(f); }
void SetTipsPaneFactory(PaneFactory f) { GetPanes().tips = std::move(f); }
void SetNavigationPaneFactory(PaneFactory f) { GetPanes().navigation = std::move(f); }
void SetTitleStripFactory(PaneFactory f) { GetPanes().title = std::move(f); }
void SetPrintBrowserFactory(PaneFactory f) { GetPanes().printBrowser = std::move(f); }
const PaneFactory& GetPreviewPaneFactory() { return GetPanes().preview; }
const PaneFactory& GetTipsPaneFactory() { return GetPanes().tips; }
const PaneFactory& GetNavigationPaneFactory() { return GetPanes().navigation; }
const PaneFactory& GetTitleStripFactory() { return GetPanes().title; }
const PaneFactory& GetPrintBrowserFactory() { return GetPanes().printBrowser; }

wxWindow* CreatePlaceholderPane(wxWindow* parent, const std::string& title1252)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE);
    panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* text = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    // SetLabelText shows an ampersand in the title as it is, where a plain label would take it as
    // a shortcut mark.
    text->SetLabelText(WxFrom1252(title1252));
    text->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    wxFont font = text->GetFont();
    font.SetPointSize(font.GetPointSize() + 2);
    text->SetFont(font);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The spacers share the free height 1 to 2, so 300 spare pixels put 100 above the text and 200
    // below.
    sizer->AddStretchSpacer(1);
    sizer->Add(text, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 12);
    sizer->AddStretchSpacer(2);
    panel->SetSizer(sizer);
    panel->SetName(wxString::FromUTF8("placeholder"));
    return panel;
}
