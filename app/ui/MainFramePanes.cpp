// The main frame's pane layout: the navigation column (tree over the tips pane) beside the right
// column (title strip, main view, preview pane), nested splitters whose sizes follow the
// profile's shares of the client height.
#include <wx/font.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/FrameLayout.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ViewFactory.h"
#include "app/ui/WxText.h"
#include "platform/Profile.h"

namespace {
// The title strip the frame shows until another one is provided: the place's title in a large
// bold font on the window colour.
class CDefaultTitleStrip : public wxPanel, public ITitleStrip {
public:
    explicit CDefaultTitleStrip(wxWindow* parent) : wxPanel(parent, wxID_ANY)
    {
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
        m_text = new wxStaticText(this, wxID_ANY, wxEmptyString);
        // The font is copied from the control, changed and set back, so the strip stays relative
        // to the default size: a 10 point default gives 13 point bold.
        wxFont font = m_text->GetFont();
        font.SetPointSize(font.GetPointSize() + 3);
        font.MakeBold();
        m_text->SetFont(font);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_text, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
        SetSizer(sizer);
    }
    void SetTitleText(const std::string& title) override
    {
        // SetLabelText escapes ampersands, so a recipe folder named "Malt & Hops" shows its "&"
        // instead of turning it into a mnemonic.
        m_text->SetLabelText(WxFrom1252(title));
        // A new label changes the text's best size but not the panel's, so no size event would lay
        // it out again.
        Layout();
    }

private:
    wxStaticText* m_text;
};

// The splitter comes back empty; the caller must still split or initialize it, with panes created
// as its children.
wxSplitterWindow* NewSplitter(wxWindow* parent)
{
    auto* s = new wxSplitterWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxSP_LIVE_UPDATE | wxSP_3DSASH | wxSP_NO_XP_THEME);
    // With a minimum above zero, dragging the sash to the edge or double-clicking it cannot
    // unsplit the window and lose a pane.
    s->SetMinimumPaneSize(10);
    return s;
}

// Both an empty factory and one that returns null end in a placeholder, so callers can put the
// result into a splitter without a null test.
wxWindow* MakePane(const PaneFactory& factory, wxWindow* parent, CMaltquillDoc* doc, CMainFrame* frame,
                   const char* placeholder)
{
    wxWindow* w = factory ? factory(parent, doc, frame) : nullptr;
    return w ? w : CreatePlaceholderPane(parent, placeholder);
}
}  // namespace

void CMainFrame::BuildPanes()
{
    CProfile& profile = GetProfile();
    m_showTips = profile.GetInt("View", "show_tips", 1) != 0;

    m_split = NewSplitter(this);
    m_split->SetMinimumPaneSize(20);
    // At gravity 0 all extra width goes to the right column, and the navigation column keeps its
    // width in pixels.
    m_split->SetSashGravity(0.0);

    // Left column.
    wxWindow* left;
    // A non-null m_leftSplit is what ShowTipsPane takes to mean that the tips are showing. Without
    // tips the navigation pane sits directly in m_split, and m_leftSplit must stay null.
    if (m_showTips) {
        m_leftSplit = NewSplitter(m_split);
        m_navPane = MakePane(GetNavigationPaneFactory(), m_leftSplit, m_doc, this, "Navigation");
        m_tipsPane = MakePane(GetTipsPaneFactory(), m_leftSplit, m_doc, this, "Tips");
        left = m_leftSplit;
    } else {
        m_navPane = MakePane(GetNavigationPaneFactory(), m_split, m_doc, this, "Navigation");
        left = m_navPane;
    }

    // Right column: title strip over the view column (main view over preview pane).
    m_rightSplit = NewSplitter(m_split);
    m_rightSplit->SetMinimumPaneSize(5);
    m_titleStrip = GetTitleStripFactory() ? GetTitleStripFactory()(m_rightSplit, m_doc, this) : nullptr;
    if (!m_titleStrip)
        m_titleStrip = new CDefaultTitleStrip(m_rightSplit);
    m_viewSplit = NewSplitter(m_rightSplit);
    m_previewPane = MakePane(GetPreviewPaneFactory(), m_viewSplit, m_doc, this, "Preview");
    // The preview pane is not in the split yet and would otherwise lie loose over the view column;
    // LayoutRightColumn shows it when it splits.
    m_previewPane->Hide();
    m_rightSplit->SplitHorizontally(m_titleStrip, m_viewSplit,
                                    TitleStripHeight(profile.GetInt("View", "title_height", 30)));

    m_split->SplitVertically(left, m_rightSplit, NavigationColumnWidth(profile.GetInt("View", "shortcut_width", 180)));
    // The left splitter has not been laid out yet, so the share is taken of the frame's client
    // height. A share that comes to 25 pixels is raised to 32.
    if (m_leftSplit)
        m_leftSplit->SplitHorizontally(m_navPane, m_tipsPane,
                                       std::max(32, ShareOf(GetClientSize().y, profile.GetInt("View", "Shortcut_pct", 800))));

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_contextBar, 0, wxEXPAND);
    sizer->Add(m_split, 1, wxEXPAND);
    SetSizer(sizer);
    // The print browser is a child of the frame outside the layout: it is never seen.
    if (const PaneFactory& f = GetPrintBrowserFactory())
        m_printBrowser = f(this, m_doc, this);
    if (m_printBrowser)
        m_printBrowser->Hide();

    // The first place: My Recipes, set directly (no history step).
    const ViewSwitchRow* row = FindViewSwitch(ID_VIEW_MY_RECIPES);
    ViewContext ctx;
    ctx.doc = m_doc;
    ctx.frame = this;
    ctx.place = Place{ID_VIEW_MY_RECIPES, nullptr, nullptr};
    ctx.row = row;
    ctx.list = m_doc->GetTable(row->listKind);
    ctx.listKind = row->listKind;
    ReplaceMainView(&ctx, row->preview);
    // Once this is set, a later switch to My Recipes without folder or item equals the current
    // place, and DoSwitchView returns early.
    m_cur = Place{ID_VIEW_MY_RECIPES, nullptr, nullptr};
    SetFrameTitle(ViewTitle(ID_VIEW_MY_RECIPES));
    SelectShortcutNode(ID_VIEW_MY_RECIPES, nullptr);

    // Keep the rows at their shares when the window changes size, and remember a sash the user
    // moved.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        // Skipping lets the frame's own sizer layout run; the shares are applied afterwards, when
        // the splitters have their new heights.
        e.Skip();
        CallAfter([this] { ApplyPaneShares(); });
    });
    // m_leftSplit is null when the tips are hidden; ShowTipsPane binds the same handler to the
    // splitter it creates later.
    for (wxSplitterWindow* s : {m_split, m_leftSplit, m_rightSplit, m_viewSplit})
        if (s)
            s->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& e) {
                e.Skip();
                CallAfter([this] { SaveSplitterSizes(); });
            });
    // The pane holding the focus is the active view: it gets the commands first.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& e) {
        e.Skip();
        // Walks up from the focused control to the pane that contains it. Focus outside these four
        // panes, in a toolbar for instance, leaves the active view as it was.
        for (wxWindow* w = e.GetWindow(); w && w != this; w = w->GetParent())
            if (w == m_mainView || w == m_navPane || w == m_previewPane || w == m_tipsPane) {
                m_activeView = w;
                break;
            }
    });
}

void CMainFrame::SetActiveView(wxWindow* pane) { m_activeView = pane; }

// Swaps the view in the upper row and returns the new one. A null context, a missing row, no
// factory or a factory returning null each give a placeholder, and the title worked out here
// serves only as its text.
wxWindow* CMainFrame::ReplaceMainView(const ViewContext* ctx, bool withPreview)
{
    wxWindow* old = m_mainView;
    wxWindow* view = nullptr;
    std::string title = m_title;
    if (ctx && ctx->row) {
        if (const ViewFactory* factory = FindViewFactory(ctx->row->kind, ctx->place.command))
            view = (*factory)(m_viewSplit, *ctx);
        if (ctx->place.command == ID_RECIPE_FOLDER && ctx->place.folder)
            title = ctx->place.folder->GetName();
        else if (ctx->place.command == ID_SHOW_DOCUMENT && ctx->list)
            title = ctx->list->GetName();
        else
            title = ViewTitle(ctx->place.command);
    }
    if (!view)
        view = CreatePlaceholderPane(m_viewSplit, title);
    // Must be set before LayoutRightColumn, which splits with m_mainView.
    m_mainView = view;
    // Replacing in place keeps an existing split and its sash position; the first call has no old
    // view and starts the splitter with a single pane.
    if (old && (m_viewSplit->GetWindow1() == old || m_viewSplit->GetWindow2() == old))
        m_viewSplit->ReplaceWindow(old, view);
    else
        m_viewSplit->Initialize(view);
    view->Show();
    if (old)
        DestroyLater(old);  // the switch may run inside one of the old view's handlers
    LayoutRightColumn(withPreview);
    m_activeView = view;
    return view;
}

// The preview needs both the view's row and the user's switch. Only a change of state touches the
// splitter, so moving between two views with a preview keeps the sash where it is.
void CMainFrame::LayoutRightColumn(bool withPreview)
{
    const bool preview = withPreview && m_showPreview;
    if (preview && !m_viewSplit->IsSplit()) {
        CProfile& p = GetProfile();
        // Before the first layout the splitter has no height, so the frame's client height stands
        // in.
        const int h = m_viewSplit->GetClientSize().y > 0 ? m_viewSplit->GetClientSize().y : GetClientSize().y;
        const int m = MainRowHeight(h, p.GetInt("View", "main_height", -1), p.GetInt("View", "main_pct", 500));
        m_previewPane->Show();
        m_viewSplit->SplitHorizontally(m_mainView, m_previewPane, std::max(10, m));
    } else if (!preview && m_viewSplit->IsSplit()) {
        // Unsplit only hides the pane, so the same object can be shown again later.
        m_viewSplit->Unsplit(m_previewPane);
    }
    m_previewShown = preview;
    // Clears the item so that a hidden preview is not left showing an old record; a placeholder
    // fails the cast and is skipped.
    if (!preview)
        if (auto* p = dynamic_cast<IPreviewPane*>(m_previewPane))
            p->ShowItem(nullptr);
}

// Only the two stacked splitters follow shares; the navigation width and title height are pixel
// values and stay as they are.
void CMainFrame::ApplyPaneShares()
{
    if (IsIconized())
        return;
    CProfile& p = GetProfile();
    if (m_viewSplit && m_viewSplit->IsSplit()) {
        const int h = m_viewSplit->GetClientSize().y;
        m_viewSplit->SetSashPosition(std::max(10, ShareOf(h, p.GetInt("View", "main_pct", 500))));
    }
    if (m_leftSplit && m_leftSplit->IsSplit()) {
        const int h = m_leftSplit->GetClientSize().y;
        m_leftSplit->SetSashPosition(std::max(20, ShareOf(h, p.GetInt("View", "Shortcut_pct", 800))));
    }
}

void CMainFrame::SaveSplitterSizes()
{
    if (IsIconized())
        return;
    CProfile& p = GetProfile();
    if (m_viewSplit && m_viewSplit->IsSplit()) {
        const int h = m_viewSplit->GetClientSize().y;
        const int row = m_viewSplit->GetSashPosition();
        // A share of zero height has no meaning, so the stored values are kept. Otherwise a sash
        // at 300 of 600 is stored as 500.
        if (h > 0) {
            p.WriteInt("View", "main_height", row);
            p.WriteInt("View", "main_pct", PerMilleOf(row, h));
        }
    }
    if (m_leftSplit && m_leftSplit->IsSplit()) {
        const int h = m_leftSplit->GetClientSize().y;
        const int row = m_leftSplit->GetSashPosition();
        if (h > 0) {
            p.WriteInt("View", "Shortcut_height", row);
            p.WriteInt("View", "Shortcut_pct", PerMilleOf(row, h));
        }
    }
    if (m_split && m_split->IsSplit())
        p.WriteInt("View", "shortcut_width", m_split->GetSashPosition());
    if (m_rightSplit && m_rightSplit->IsSplit())
        p.WriteInt("View", "title_height", m_rightSplit->GetSashPosition());
}

void CMainFrame::ShowTipsPane(bool show)
{
    if (show == (m_leftSplit != nullptr))
        return;
    // Saved while the old layout still stands, because the share is read back below and the hiding
    // branch gives up the left splitter.
    SaveSplitterSizes();
    wxWindow* oldLeft = m_split->GetWindow1();
    wxWindow* newLeft;
    if (show) {
        m_leftSplit = NewSplitter(m_split);
        // A splitter's panes must be its children, so the navigation pane moves over before the
        // split.
        m_navPane->Reparent(m_leftSplit);
        m_tipsPane = MakePane(GetTipsPaneFactory(), m_leftSplit, m_doc, this, "Tips");
        // The new splitter has no size yet; it will fill the height of m_split, so that is used.
        const int h = m_split->GetClientSize().y;
        m_leftSplit->SplitHorizontally(m_navPane, m_tipsPane,
                                       std::max(32, ShareOf(h, GetProfile().GetInt("View", "Shortcut_pct", 800))));
        m_leftSplit->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& e) {
            e.Skip();
            CallAfter([this] { SaveSplitterSizes(); });
        });
        newLeft = m_leftSplit;
    } else {
        // Moved out first, since destroying the old splitter destroys every child still in it.
        m_navPane->Reparent(m_split);
        // The active view gets commands first and must not point at a pane about to be destroyed.
        if (m_activeView == m_tipsPane)
            m_activeView = m_mainView;
        m_tipsPane = nullptr;
        newLeft = m_navPane;
        m_leftSplit = nullptr;
    }
    m_split->ReplaceWindow(oldLeft, newLeft);
    newLeft->Show();
    if (!show)
        DestroyLater(oldLeft);  // the old splitter and the tips pane in it
    m_showTips = show;
    GetProfile().WriteInt("View", "show_tips", show ? 1 : 0);
    // Carries out the pending sizing now instead of at idle time.
    m_split->UpdateSize();
}

void CMainFrame::ToggleTipsPane()
{
    ShowTipsPane(!m_showTips);
    // A tips pane just created has missed earlier updates, so the views are told to refresh.
    if (m_showTips)
        m_doc->UpdateAllViews(HINT_ALL, nullptr);
    m_doc->RefreshNavigationTree();
}

void CMainFrame::TogglePreviewPane()
{
    // The pane is laid out again in place; the history is not touched.
    m_showPreview = !m_showPreview;
    const ViewSwitchRow* row = FindViewSwitch(m_cur.command);
    // A current command without a row counts as having no preview.
    LayoutRightColumn(row && row->preview);
}

// Focus returns to the main view even when no preview is showing, so the list keeps the keyboard
// after a selection.
void CMainFrame::ShowItemPreview(CDbItem* item)
{
    if (m_previewShown)
        if (auto* p = dynamic_cast<IPreviewPane*>(m_previewPane))
            p->ShowItem(item);
    if (m_mainView)
        m_mainView->SetFocus();
}

// Hides the window now and destroys it from the event queue, so a handler of that window can
// finish first. The weak reference turns null if the window goes earlier, for example with its
// parent, and the queued call then does nothing.
void CMainFrame::DestroyLater(wxWindow* window)
{
    window->Hide();
    wxWeakRef<wxWindow> ref(window);
    CallAfter([ref] {
        if (ref)
            ref->Destroy();
    });
}
