// Customize Columns on the hop list in the real frame: the dialog's buttons move fields, OK
// gives the list its new columns with the sort column following its field, Cancel changes
// nothing.
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/listbox.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "app/ui/WxText.h"
#include "model/ColumnSet.h"
#include "platform/StringTable.h"
#include "records/Hops.h"
#include "ui/UiTest.h"
#include "views/CustomizeFields.h"
#include "views/ui/CustomizeFieldsDialog.h"
#include "views/ui/DbView.h"

namespace {

void Press(wxWindow* dialog, int id)
{
    auto* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Picks an available field by its list text, adds it after the first shown field, moves it up
// to the front and answers with `answer`.
class AddAndMoveUp : public wxExpectModalBase<CCustomizeFieldsDialog, AddAndMoveUp> {
public:
    AddAndMoveUp(std::string field, int answer) : m_field(std::move(field)), m_answer(answer) {}

protected:
    int OnInvoked(CCustomizeFieldsDialog* d) const override
    {
        wxListBox* available = d->AvailableList();
        wxListBox* shown = d->ShownList();
        EXPECT_EQ(available->GetSelection(), 0);
        EXPECT_EQ(shown->GetSelection(), 0);
        const int at = available->FindString(WxFrom1252(m_field));
        EXPECT_NE(at, wxNOT_FOUND) << m_field;
        available->SetSelection(at);
        const unsigned shownBefore = shown->GetCount();
        Press(d, IDC_FIELDS_ADD);
        EXPECT_EQ(shown->GetCount(), shownBefore + 1);
        EXPECT_EQ(shown->GetSelection(), 1);
        EXPECT_EQ(WxTo1252(shown->GetString(1)), m_field);
        Press(d, IDC_FIELDS_UP);
        EXPECT_EQ(shown->GetSelection(), 0);
        EXPECT_EQ(WxTo1252(shown->GetString(0)), m_field);
        // For looking at it by hand: MALTQUILL_FIELDS_SHOT=file.png.
        if (const char* shot = std::getenv("MALTQUILL_FIELDS_SHOT")) {
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
                wxImage::AddHandler(new wxPNGHandler);
            d->Show();
            PumpUntil([] { return false; }, 500);
            wxWindowDC screen(d);
            const wxSize size = d->GetSize();
            wxBitmap bmp(size);
            wxMemoryDC mem(bmp);
            mem.Blit(0, 0, size.x, size.y, &screen, 0, 0);
            mem.SelectObject(wxNullBitmap);
            bmp.ConvertToImage().SaveFile(shot, wxBITMAP_TYPE_PNG);
            d->Hide();
        }
        return m_answer;
    }

private:
    std::string m_field;
    int m_answer;
};

std::vector<int> FieldIds(const CColumnSet& set)
{
    std::vector<int> ids;
    for (int c = 0; c < set.GetCount(); ++c)
        ids.push_back(set.GetFieldId(c));
    return ids;
}

}  // namespace

TEST(CustomizeFieldsDialog, AddsAndMovesAHopListColumn)
{
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = app.GetDocument();
    auto* h = new CHops;
    h->SetName("Columns Magnum");
    doc->GetTable(TYPE_HOPS)->Add(h);
    frame->SendCommand(212);
    doc->UpdateAllViews(0, nullptr);
    PumpUntil([] { return false; }, 100);
    auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr);
    CColumnSet* set = view->Model().Columns();
    ASSERT_NE(set, nullptr);
    ASSERT_GE(set->GetCount(), 2);
    EXPECT_TRUE(frame->QueryCommand(ID_CUSTOMIZE_COLUMNS).enabled);

    // Sort by the second column, descending: the sort follows that field through the dialog.
    ASSERT_TRUE(view->Model().SortByColumn(1, false) || set->GetSortIndex() == 1);
    const int sortField = set->GetFieldId(1);
    const std::vector<int> before = FieldIds(*set);
    // A field the list offers but does not show.
    int added = 0;
    for (const ColumnDef* d = AvailableFields(TYPE_HOPS); d->fieldId; ++d)
        if (set->FindColumn(d->fieldId) < 0) {
            added = d->fieldId;
            break;
        }
    ASSERT_NE(added, 0);
    const std::string addedText = CCustomizeFieldsPresenter::FieldText(added);

    // Cancel leaves the columns alone.
    wxTEST_DIALOG(EXPECT_TRUE(frame->RouteCommandNow(ID_CUSTOMIZE_COLUMNS)), AddAndMoveUp(addedText, wxID_CANCEL));
    EXPECT_EQ(FieldIds(*set), before);
    EXPECT_EQ(view->List()->GetColumnCount(), int(before.size()));

    // OK: the added field leads, the others follow in their order, the list shows it.
    wxTEST_DIALOG(EXPECT_TRUE(frame->RouteCommandNow(ID_CUSTOMIZE_COLUMNS)), AddAndMoveUp(addedText, wxID_OK));
    std::vector<int> want = before;
    want.insert(want.begin(), added);
    EXPECT_EQ(FieldIds(*set), want);
    wxListCtrl* list = view->List();
    ASSERT_EQ(list->GetColumnCount(), int(want.size()));
    for (int c = 0; c < list->GetColumnCount(); ++c) {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(c, column));
        EXPECT_EQ(WxTo1252(column.GetText()), LoadStringTitle(want[size_t(c)])) << c;
    }
    EXPECT_EQ(set->GetFieldId(set->GetSortIndex()), sortField);
    EXPECT_TRUE(set->IsSortAscending());
    // The rows follow the columns: the hop's name stands in the name column's new place.
    const int row = view->Model().FindRow(h);
    ASSERT_GE(row, 0);
    const int nameColumn = set->FindColumn(FIELD_NAME);
    ASSERT_GE(nameColumn, 1);
    EXPECT_EQ(WxTo1252(list->GetItemText(row, nameColumn)), "Columns Magnum");

    // The recycle bin and the inventory offer no fields.
    for (int place : {373, 848}) {
        frame->SendCommand(place);
        PumpUntil([] { return false; }, 50);
        ASSERT_NE(dynamic_cast<CDbView*>(frame->GetMainView()), nullptr) << place;
        EXPECT_FALSE(frame->QueryCommand(ID_CUSTOMIZE_COLUMNS).enabled) << place;
    }
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}
