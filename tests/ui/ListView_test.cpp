// The database list and the fermentable editor in the real main frame on a private X server:
// a grain table of a few hundred records listed, sorted by a header click, a column resized
// and its width kept for the next list; Properties on a row opens the real editor, typing
// into its controls and OK change the row, Undo restores it and selects the row again.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/textctrl.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "model/ColumnSet.h"
#include "model/Options.h"
#include "records/Grain.h"
#include "ui/UiTest.h"
#include "views/GrainEditor.h"
#include "views/ui/DbView.h"
#include "views/ui/GrainDialog.h"

namespace {

constexpr int kShowGrains = 225;

using CGrainDialogScript = CShownDialogScript<CGrainDialog>;

// What the OK button does: the editor's checks, then the dialog closes with OK.
int PressOk(CGrainDialog& dlg)
{
    return dlg.Editor().Ok() ? wxID_OK : wxID_NONE;
}

CMainFrame* StartFrame()
{
    CMainFrame* frame = wxGetApp().StartDocument("");
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    return frame;
}

// A screenshot of the whole display when MALTQUILL_SHOT_DIR names a folder (for looking).

void FillGrains(CMaltquillDoc* doc, int count)
{
    CFolder* table = doc->GetTable(TYPE_GRAIN);
    ASSERT_NE(table, nullptr);
    table->RemoveAll();
    static const char* const kinds[] = {"Pale Malt", "Munich", "Crystal", "Wheat Malt", "Pilsner", "Vienna"};
    for (int i = 0; i < count; ++i) {
        auto* g = new CGrain;
        g->SetName(std::string(kinds[i % 6]) + " " + std::to_string(1000 + (i * 37) % count));
        g->m_color = 1.5 + (i * 13) % 120;
        g->m_yield = 60 + i % 25;
        CopyToCharArray(g->m_notes, "A malt for testing.\r\nSecond line of notes.");
        table->Add(g);
    }
}

CDbView* ShowGrains(CMainFrame* frame)
{
    frame->SendCommand(kShowGrains);
    PumpUntil([] { return false; }, 50);
    auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
    EXPECT_NE(view, nullptr);
    return view;
}

wxString Cell(CDbView* v, long row, long col)
{
    return v->List()->OnGetItemText(row, col);
}

TEST(ListView, ListsSortsAndKeepsAResizedColumn)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    FillGrains(doc, 300);
    CDbView* view = ShowGrains(frame);
    ASSERT_NE(view, nullptr);
    CColumnSet* cols = GetOptions().GetColumnSet(TYPE_GRAIN);
    ASSERT_GE(cols->GetCount(), 2);
    EXPECT_EQ(view->List()->GetItemCount(), 300);
    EXPECT_EQ(view->List()->GetColumnCount(), cols->GetCount());

    // A click on the second header sorts by it; a second click reverses it.
    wxListEvent click(wxEVT_LIST_COL_CLICK, view->List()->GetId());
    click.SetEventObject(view->List());
    click.m_col = 1;
    view->List()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(cols->GetSortIndex(), 1);
    EXPECT_EQ(view->List()->GetSortIndicator(), 1);
    const bool ascending = cols->IsSortAscending();
    EXPECT_EQ(view->List()->IsAscendingSortIndicator(), ascending);
    CListModel& m = view->Model();
    const int field = cols->GetFieldId(1);
    auto cmp = [&](int a, int b) {
        const int keys[] = {ascending ? field : -field, 0};
        return m.GetRow(a)->Compare(m.GetRow(b), keys);
    };
    for (int r = 0; r + 1 < m.GetRowCount(); ++r)
        ASSERT_LE(cmp(r, r + 1), 0) << r;
    view->List()->GetEventHandler()->ProcessEvent(click);
    EXPECT_NE(cols->IsSortAscending(), ascending);
    EXPECT_EQ(view->List()->IsAscendingSortIndicator(), !ascending);
    Screenshot("grain-list");

    // A column dragged wider is stored when the drag ends, and the next list shows it.
    view->List()->SetColumnWidth(0, 200);
    wxListEvent drag(wxEVT_LIST_COL_END_DRAG, view->List()->GetId());
    drag.SetEventObject(view->List());
    drag.m_col = 0;
    view->List()->GetEventHandler()->ProcessEvent(drag);
    PumpUntil([] { return false; }, 50);
    const int cell = view->CellWidth();
    EXPECT_EQ(cols->GetWidth(0), 200 * 100 / cell);
    frame->Destroy();
    PumpUntil([] { return false; }, 50);

    CMainFrame* again = StartFrame();
    CDbView* view2 = ShowGrains(again);
    ASSERT_NE(view2, nullptr);
    EXPECT_NEAR(view2->List()->GetColumnWidth(0), 200, 2);
    again->Destroy();
    PumpUntil([] { return false; }, 50);
}

TEST(ListView, PropertiesEditsTheRowThroughTheRealDialogAndUndoRestoresIt)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    FillGrains(doc, 40);
    GetOptions().m_grainUnit = 7;  // kg
    CDbView* view = ShowGrains(frame);
    ASSERT_NE(view, nullptr);
    CListModel& m = view->Model();
    const int nameCol = m.Columns()->FindColumn(FIELD_NAME);
    ASSERT_GE(nameCol, 0);
    const int row = 5;
    CDbItem* record = m.GetRow(row);
    const wxString before = Cell(view, row, nameCol);
    // The list first selects its first row by itself; the user then clicks row 5.
    PumpUntil([&] { return m.GetPreviewedRow() == 0; }, 1000);
    view->List()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    view->List()->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpUntil([&] { return m.GetPreviewedRow() == row; }, 1000);
    EXPECT_EQ(m.GetPreviewedRow(), row) << "the preview follows 100 ms after the selection";

    double storedWeight = -1;
    CGrainDialogScript script([&](CGrainDialog& dlg) {
        Screenshot("grain-editor");
        auto* name = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(FIELD_NAME));
        auto* amount = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CGrain::FIELD_WEIGHT));
        EXPECT_TRUE(name && amount);
        if (!name || !amount)
            return int(wxID_CANCEL);
        name->SetFocus();
        name->SetValue("Edited Malt");  // typed: raises the change event
        amount->SetFocus();
        PumpUntil([&] { return amount->HasFocus(); }, 500);
        amount->SetValue("2 lb");
        dlg.FindWindow(FIELD_NOTES)->SetFocus();  // leaving the amount box rewrites it
        PumpUntil([&] { return amount->GetValue() == "0.91"; }, 1000);
        EXPECT_EQ(amount->GetValue(), "0.91");
        return PressOk(dlg);
    });
    EXPECT_TRUE(view->OnCommand(ID_PROPERTIES));
    EXPECT_EQ(script.runs, 1);
    PumpUntil([] { return false; }, 50);

    const int newRow = m.FindRow(record);
    ASSERT_GE(newRow, 0);
    EXPECT_EQ(Cell(view, newRow, nameCol), "Edited Malt");
    storedWeight = static_cast<CGrain*>(record)->m_amount;
    EXPECT_DOUBLE_EQ(storedWeight, 32.0);
    EXPECT_EQ(m.SelectedRows(), std::vector<int>{newRow}) << "the edited row stays selected";

    view->List()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    frame->SendCommand(ID_EDIT_UNDO);
    PumpUntil([] { return false; }, 50);
    const int undoneRow = m.FindRow(record);
    ASSERT_GE(undoneRow, 0);
    EXPECT_EQ(Cell(view, undoneRow, nameCol), before);
    EXPECT_EQ(m.SelectedRows(), std::vector<int>{undoneRow});
    EXPECT_TRUE(view->List()->GetItemState(undoneRow, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED);
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}

TEST(GrainDialog, CancelLeavesTheRecordAndOkWithoutEditsKeepsItsBytes)
{
    CGrain record;
    record.SetName("Maris Otter");
    record.m_amount = 123.456789;
    record.m_color = 3.14159;
    const auto bytes = record.GetBlockBytes();
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        CGrainDialogScript script([answer](CGrainDialog& dlg) {
            if (answer == wxID_OK)
                return PressOk(dlg);
            // Edits, then Cancel.
            if (auto* t = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CGrain::FIELD_COLOR)))
                t->SetValue("40");
            return int(wxID_CANCEL);
        });
        std::unique_ptr<CDbItem> result(record.Edit(nullptr));
        EXPECT_EQ(record.GetBlockBytes(), bytes);
        if (answer == wxID_CANCEL) {
            EXPECT_EQ(result, nullptr);
        } else {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->GetBlockBytes(), bytes);
        }
    }
}

}  // namespace
