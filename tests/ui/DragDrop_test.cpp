// Drag and drop in real windows on a private X server: recipes dragged with the real mouse
// (button down, moves, release) onto a folder row of the recipe list in the main frame, with
// the drop row highlighted on the way, moved, or copied with Ctrl held, then Undo; and the
// list's drop target driven directly between lists (hops onto the shopping list, Ctrl copying
// into the recycle bin, the inventory taking nothing, the total row never dragged).
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/Document.h"
#include "app/DragDrop.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/RecordDrag.h"
#include "recipe/Recipe.h"
#include "records/Hops.h"
#include "ui/UiTest.h"
#include "views/ui/DbView.h"
#include "views/ui/DbViewDrag.h"

namespace {

constexpr int kShowMyRecipes = 267;


std::vector<std::string> Names(const CFolder& f)
{
    std::vector<std::string> out;
    for (const CDbItem* item : f.Items())
        out.push_back(item->GetFieldText(FIELD_NAME));
    return out;
}
using Names_t = std::vector<std::string>;

// Runs steps one per timer tick inside a real event loop. The window system's drag loop runs
// inside the drag-start handler, which runs inside the step whose mouse move started the drag:
// each tick therefore arms the next one before its step, so the later steps fire from inside
// that drag loop.
class CStepScript : public wxTimer {
public:
    using Step = std::function<void()>;
    explicit CStepScript(std::vector<Step> steps) : m_steps(std::move(steps)) {}
    // True when every step ran before the timeout.
    bool Run(int timeoutMs)
    {
        wxGUIEventLoop loop;
        m_loop = &loop;
        StartOnce(40);
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
        guard.StartOnce(timeoutMs);
        loop.Run();
        Stop();
        m_loop = nullptr;
        return m_next >= m_steps.size();
    }
    void Notify() override
    {
        StartOnce(40);
        if (m_next < m_steps.size()) {
            m_steps[m_next++]();
            return;
        }
        // Every step ran: leave once the drag loop has returned to this loop.
        if (m_loop && wxEventLoopBase::GetActive() == m_loop)
            m_loop->Exit();
    }

private:
    std::vector<Step> m_steps;
    size_t m_next = 0;
    wxGUIEventLoop* m_loop = nullptr;
};

wxPoint RowCentre(CDbListCtrl* list, long row)
{
    wxRect r;
    EXPECT_TRUE(list->GetItemRect(row, r));
    return list->ClientToScreen(wxPoint(r.x + 40, r.y + r.height / 2));
}

// Drags row `from` onto row `onto` with the real mouse: press, a few small moves (the list then
// starts the drag), moves to the other row, release. With `copyKey` Ctrl is held from after the
// drag started (a Ctrl-click would change the selection) until the release. Returns the row
// that was highlighted just before the release.
long DragWithTheMouse(CDbListCtrl* list, long from, long onto, bool copyKey, const char* shot)
{
    const wxPoint start = RowCentre(list, from);
    const wxPoint end = RowCentre(list, onto);
    wxUIActionSimulator sim;
    long highlighted = -1;
    std::vector<CStepScript::Step> steps;
    steps.push_back([&] { sim.MouseMove(start); });
    steps.push_back([&] { sim.MouseDown(); });
    for (int i = 1; i <= 4; ++i)
        steps.push_back([&, i] { sim.MouseMove(start + wxPoint(2 * i, 0)); });
    if (copyKey)
        steps.push_back([&] { sim.KeyDown(WXK_CONTROL); });
    for (int i = 1; i <= 6; ++i)
        steps.push_back([&, i] {
            sim.MouseMove(start + wxPoint(8, 0) + (end - start - wxPoint(8, 0)) * i / 6);
        });
    steps.push_back([&] { sim.MouseMove(end + wxPoint(2, 0)); });
    steps.push_back([&] {
        highlighted = list->GetDropRow();
        Screenshot(shot, false);
    });
    steps.push_back([&] { sim.MouseUp(); });
    if (copyKey)
        steps.push_back([&] { sim.KeyUp(WXK_CONTROL); });
    CStepScript script(steps);
    EXPECT_TRUE(script.Run(8000)) << "the drag did not end";
    return highlighted;
}

TEST(DragDrop, RecipesDraggedWithTheMouseOntoAFolderRowMoveOrWithCtrlCopyAndUndoBringsThemBack)
{
    CMainFrame* frame = wxGetApp().StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    CFolder& recipes = doc->m_recipeTable;
    recipes.RemoveAll();
    auto* lagers = new CFolder;
    lagers->m_ownsItems = 1;
    lagers->m_contentType = TYPE_RECIPE;
    lagers->SetName("Lagers");
    recipes.Add(lagers);
    lagers->m_parent = &recipes;
    for (const char* name : {"Pale Ale", "Stout", "Bitter"}) {
        auto* r = new CRecipe;
        r->SetName(name);
        recipes.Add(r);
    }
    auto* pale = recipes.GetAt(1);
    frame->SendCommand(kShowMyRecipes);
    PumpUntil([] { return false; }, 100);
    auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr);
    view->OnUpdate(HINT_ALL, nullptr);
    PumpUntil([] { return false; }, 100);
    const int from = view->Model().FindRow(pale);
    const int onto = view->Model().FindRow(lagers);
    ASSERT_GE(from, 0);
    ASSERT_GE(onto, 0);
    CDbListCtrl* list = view->List();
    const long highlighted = DragWithTheMouse(list, from, onto, false, "drag-highlight");
    PumpUntil([&] { return lagers->GetCount() == 1; }, 2000);

    EXPECT_EQ(highlighted, onto) << "the folder row under the drag is highlighted";
    EXPECT_EQ(list->GetDropRow(), -1) << "no highlight after the drop";
    ASSERT_EQ(Names(*lagers), (Names_t{"Pale Ale"}));
    EXPECT_EQ(Names(recipes), (Names_t{"Lagers", "Stout", "Bitter"}));

    frame->SendCommand(ID_EDIT_UNDO);
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(lagers->IsEmpty());
    EXPECT_EQ(Names(recipes), (Names_t{"Lagers", "Stout", "Bitter", "Pale Ale"}));
    EXPECT_GE(view->Model().FindRow(pale), 0);

    // With Ctrl held the drag copies: Stout stays, the folder gets its own Stout.
    CDbItem* stout = recipes.GetAt(1);
    ASSERT_EQ(stout->GetFieldText(FIELD_NAME), "Stout");
    EXPECT_EQ(DragWithTheMouse(list, view->Model().FindRow(stout), view->Model().FindRow(lagers), true,
                               "drag-copy"),
              view->Model().FindRow(lagers));
    PumpUntil([&] { return lagers->GetCount() == 1; }, 2000);
    ASSERT_EQ(Names(*lagers), (Names_t{"Stout"}));
    EXPECT_NE(lagers->GetAt(0), stout);
    EXPECT_EQ(Names(recipes), (Names_t{"Lagers", "Stout", "Bitter", "Pale Ale"}));
    EXPECT_EQ(recipes.GetAt(1), stout);
    frame->SendCommand(ID_EDIT_UNDO);
    PumpUntil([] { return false; }, 100);
    EXPECT_TRUE(lagers->IsEmpty());
    frame->Destroy();
    PumpUntil([] { return false; }, 100);
}

// Two lists side by side: the drop target's own path (over, drop) as the window system calls
// it, without a window-system drag.
TEST(DragDrop, TheListsDropTargetChoosesWhereRecordsGoAndCtrlCopies)
{
    CMainFrame* main = wxGetApp().StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return main->IsShownOnScreen(); }));
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    ASSERT_NE(doc, nullptr);
    CFolder& hops = *doc->GetTable(TYPE_HOPS);
    CFolder& shopping = *doc->GetTable(TYPE_SHOPPING);
    CFolder& bin = *doc->GetTable(TYPE_RECYCLE);
    hops.RemoveAll();
    shopping.RemoveAll();
    bin.RemoveAll();
    for (const char* name : {"Cascade", "Saaz"}) {
        auto* h = new CHops;
        h->SetName(name);
        h->m_amount = 4;
        hops.Add(h);
    }

    auto* frame = new wxFrame(nullptr, wxID_ANY, "lists", wxDefaultPosition, wxSize(900, 400));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto make = [&](CFolder* list, int kind) {
        ViewContext ctx;
        ctx.doc = doc;
        ctx.list = list;
        ctx.listKind = kind;
        auto* v = new CDbView(frame, ctx);
        sizer->Add(v, 1, wxEXPAND);
        return v;
    };
    CDbView* hopsView = make(&hops, TYPE_HOPS);
    CDbView* shopView = make(&shopping, TYPE_SHOPPING);
    CDbView* binView = make(&bin, TYPE_RECYCLE);
    CDbView* stockView = make(nullptr, TYPE_INVENTORY);
    frame->SetSizer(sizer);
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    for (CDbView* v : {hopsView, shopView, binView, stockView})
        v->OnUpdate(HINT_ALL, nullptr);

    const int cascadeRow = hopsView->Model().FindRow(hops.GetAt(0));
    ASSERT_GE(cascadeRow, 0);
    const wxPoint anywhere(20, 10);

    // The inventory list takes nothing and never starts a drag.
    ASSERT_TRUE(hopsView->Drag()->StartFromRow(cascadeRow));
    CRecordDropTarget* stock = stockView->Drag()->Target();
    EXPECT_EQ(stock->Over(anywhere, true, false), DropEffect::None);
    EXPECT_EQ(stock->Drop(anywhere, DropEffect::Move, true), DropEffect::None);
    EXPECT_EQ(GetDragState().target, nullptr);
    EXPECT_FALSE(stockView->Drag()->StartFromRow(0));

    // Without the program's drag format nothing is offered or taken.
    CRecordDropTarget* shop = shopView->Drag()->Target();
    EXPECT_EQ(shop->Over(anywhere, false, false), DropEffect::None);
    EXPECT_EQ(shop->Drop(anywhere, DropEffect::Copy, false), DropEffect::None);

    // Hops onto the shopping list: a shopping entry; the hops stay.
    EXPECT_EQ(shop->Over(anywhere, true, true), DropEffect::Copy);
    EXPECT_EQ(shop->Drop(anywhere, DropEffect::Copy, true), DropEffect::Copy);
    EXPECT_EQ(GetDragState().target, &shopping);
    EXPECT_EQ(shopView->List()->GetDropRow(), -1);
    EXPECT_TRUE(FinishDrag(doc, DropEffect::Copy));
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(shopping.GetCount(), 1);
    EXPECT_EQ(hops.GetCount(), 2);
    // The shopping list's total row is no record to drag.
    const int last = shopView->Model().GetRowCount() - 1;
    ASSERT_TRUE(shopView->Model().IsTotalRow(last));
    EXPECT_FALSE(shopView->Drag()->StartFromRow(last));

    // Ctrl held over the recycle bin copies: the hops table keeps Cascade, the bin gets a clone.
    ASSERT_TRUE(hopsView->Drag()->StartFromRow(hopsView->Model().FindRow(hops.GetAt(0))));
    CRecordDropTarget* binTarget = binView->Drag()->Target();
    EXPECT_EQ(binTarget->Over(anywhere, true, true), DropEffect::Copy);
    EXPECT_EQ(binTarget->Over(anywhere, true, false), DropEffect::Move);
    EXPECT_EQ(binTarget->Drop(anywhere, DropEffect::Copy, true), DropEffect::Copy);
    EXPECT_TRUE(FinishDrag(doc, DropEffect::Copy));
    PumpUntil([] { return false; }, 50);
    ASSERT_EQ(bin.GetCount(), 1);
    EXPECT_EQ(hops.GetCount(), 2);
    EXPECT_NE(bin.GetAt(0), hops.GetAt(0));
    EXPECT_EQ(binView->Model().GetRowCount(), 1);

    doc->OnEditUndo();
    doc->OnEditUndo();
    PumpUntil([] { return false; }, 50);
    EXPECT_TRUE(bin.IsEmpty());
    EXPECT_TRUE(shopping.IsEmpty());
    frame->Destroy();
    main->Destroy();
    PumpUntil([] { return false; }, 50);
}

}  // namespace
