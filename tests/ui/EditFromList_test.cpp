// Every ingredient, style and note list in the real main frame on a private X server, as a
// brewer edits from it: the list of a table holding real records, a row clicked, its editor
// opened by Edit > Properties, by Enter on the row or by a double click with the real mouse,
// one value typed into its control with the real keyboard, the box left, OK; the row then
// shows the new value and Undo brings the old one back.
#include <cstdlib>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/textctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Note.h"
#include "records/Style.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "ui/UiTest.h"
#include "views/GrainEditor.h"
#include "views/IngredientEditors.h"
#include "views/StyleNoteEditors.h"
#include "views/ui/DbView.h"
#include "views/ui/GrainDialog.h"
#include "views/ui/IngredientDialogs.h"

namespace {


// Runs a real event loop until `done` holds or `ms` pass. Input from the simulator is handled
// from this loop rather than from inside a yield, so an editor it opens may pump events itself.
template <class Pred>
bool RunLoopUntil(Pred done, int ms)
{
    wxGUIEventLoop loop;
    wxTimer poll;
    int waited = 0;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        waited += 10;
        if (done() || waited >= ms)
            loop.Exit();
    });
    poll.Start(10);
    loop.Run();
    poll.Stop();
    return done();
}

// The generic list draws its rows in a child window: keys and clicks go there.
wxWindow* RowsWindow(wxListCtrl* list)
{
    for (wxWindow* child : list->GetChildren())
        if (child->GetClassInfo() && wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow")
            return child;
    return list;
}

enum class Open { Properties, Enter, DoubleClick };

// What differs between the kinds' dialogs: how to tell one and what its OK button checks.
struct DialogKind {
    bool (*is)(wxDialog*);
    bool (*ok)(wxDialog*);
};

template <class T, class E>
DialogKind TableDialog()
{
    return {[](wxDialog* d) { return dynamic_cast<CTableDialog<T, E>*>(d) != nullptr; },
            [](wxDialog* d) { return dynamic_cast<CTableDialog<T, E>*>(d)->GetEditor().Ok(); }};
}

DialogKind GrainDialog()
{
    return {[](wxDialog* d) { return dynamic_cast<CGrainDialog*>(d) != nullptr; },
            [](wxDialog* d) { return dynamic_cast<CGrainDialog*>(d)->Editor().Ok(); }};
}

struct EditCase {
    const char* kind;        // also the screenshot's name
    int showCommand;         // View menu command of the list
    int type;                // the table
    std::function<void(CFolder&)> fill;
    const char* editName;    // name of the record edited
    DialogKind dialog;
    const char* title;
    Open open;
    int control;             // the box typed into
    int leave;               // the control the focus moves to next
    const char* typed;
    const char* shown;       // the box after leaving it
    int column;              // field id of the list column that shows the value
    const char* before;
    const char* after;
};

template <class T>
T* AddTo(CFolder& table, const char* name)
{
    auto* r = new T;
    r->SetName(name);
    table.Add(r);
    return r;
}

std::vector<EditCase> Cases()
{
    std::vector<EditCase> cases;
    cases.push_back({"grain", 225, TYPE_GRAIN,
                     [](CFolder& t) {
                         for (auto [name, color] : {std::pair{"Pale Malt (2 Row) US", 2.0}, {"Munich Malt", 9.0},
                                                    {"Caramel/Crystal Malt - 60L", 60.0}}) {
                             CGrain* g = AddTo<CGrain>(t, name);
                             g->m_color = color;
                             g->m_yield = 78;
                         }
                     },
                     "Munich Malt", GrainDialog(), "Grain, Extracts, Sugars", Open::DoubleClick,
                     CGrain::FIELD_COLOR, FIELD_NOTES, "12", "12.0", CGrain::FIELD_COLOR, "9.0 SRM", "12.0 SRM"});
    cases.push_back({"hop", 212, TYPE_HOPS,
                     [](CFolder& t) {
                         for (auto [name, alpha] : {std::pair{"Cascade", 5.5}, {"Fuggles", 4.5}, {"Saaz", 4.0}}) {
                             CHops* h = AddTo<CHops>(t, name);
                             h->m_alpha = alpha;
                             CopyToCharArray(h->m_origin, "US");
                         }
                     },
                     "Fuggles", TableDialog<CHops, CHopEditor>(), "Hops", Open::Enter, CHops::FIELD_ALPHA, FIELD_NOTES, "4.75",
                     "4.75", CHops::FIELD_ALPHA, "4.50 %", "4.75 %"});
    cases.push_back({"misc", 371, TYPE_MISC,
                     [](CFolder& t) {
                         for (auto [name, use] : {std::pair{"Irish Moss", "Clarity"}, {"Gypsum", "Water hardness"},
                                                  {"Whirlfloc Tablet", "Clarity"}}) {
                             CMisc* m = AddTo<CMisc>(t, name);
                             CopyToCharArray(m->m_useFor, use);
                         }
                     },
                     "Gypsum", TableDialog<CMisc, CMiscEditor>(), "Miscellaneous", Open::Properties, 369, FIELD_NOTES,
                     "Burton water", "Burton water", 369, "Water hardness", "Burton water"});
    cases.push_back({"yeast", 329, TYPE_YEAST,
                     [](CFolder& t) {
                         for (auto [name, id] : {std::pair{"American Ale", "1056"}, {"London Ale", "1028"},
                                                 {"Bavarian Lager", "2206"}}) {
                             CYeast* y = AddTo<CYeast>(t, name);
                             CopyToCharArray(y->m_laboratory, "Wyeast Labs");
                             CopyToCharArray(y->m_productId, id);
                         }
                     },
                     "London Ale", TableDialog<CYeast, CYeastEditor>(), "Yeast", Open::DoubleClick, 319, FIELD_NOTES, "1318",
                     "1318", 319, "1028", "1318"});
    cases.push_back({"water", 352, TYPE_WATER,
                     [](CFolder& t) {
                         for (auto [name, calcium] : {std::pair{"Burton On Trent", 295.0}, {"Dublin", 118.0},
                                                      {"Pilsen", 7.0}}) {
                             CWater* w = AddTo<CWater>(t, name);
                             w->m_calcium = calcium;
                         }
                     },
                     "Dublin", TableDialog<CWater, CWaterEditor>(), "Water Profile", Open::Enter, 344, FIELD_NOTES, "120.5",
                     "120.5", 344, "118.0 ppm", "120.5 ppm"});
    cases.push_back({"style", 256, TYPE_STYLE,
                     [](CFolder& t) {
                         for (auto [name, number] : {std::pair{"American Pale Ale", 10}, {"Dry Stout", 13},
                                                     {"Bohemian Pilsner", 2}}) {
                             CStyle* s = AddTo<CStyle>(t, name);
                             s->m_categoryNumber = number;
                             CopyToCharArray(s->m_category, "Ales");
                         }
                     },
                     "Dry Stout", TableDialog<CStyle, CStyleEditor>(), "Style", Open::Properties, 235, 242, "Stouts",
                     "Stouts", 235, "Ales", "Stouts"});
    cases.push_back({"note", 944, TYPE_NOTES,
                     [](CFolder& t) {
                         for (auto [name, what] : {std::pair{"Clean the kettle", "Before brew day"},
                                                   {"Order hops", "Cascade and Saaz"},
                                                   {"Bottle the stout", "After two weeks"}}) {
                             CNote* n = AddTo<CNote>(t, name);
                             CopyToCharArray(n->m_description, what);
                             n->m_text = "Written on a real note.\r\nSecond line.";
                         }
                     },
                     "Order hops", TableDialog<CNote, CNoteEditor>(), "Note", Open::DoubleClick,
                     IDC_NOTE_DESCRIPTION, FIELD_NOTES, "Cascade, Saaz and Fuggles", "Cascade, Saaz and Fuggles",
                     IDC_NOTE_DESCRIPTION, "Cascade and Saaz", "Cascade, Saaz and Fuggles"});
    return cases;
}

// A row of a form whose box is hidden shows neither its caption nor the unit beside it.
void ExpectHiddenRowsWhole(wxSizer* sizer)
{
    if (!sizer)
        return;
    std::vector<wxSizerItem*> items(sizer->GetChildren().begin(), sizer->GetChildren().end());
    if (auto* grid = dynamic_cast<wxFlexGridSizer*>(sizer); grid && grid->GetCols() == 3) {
        for (size_t i = 0; i + 2 < items.size(); i += 3) {
            wxWindow* box = items[i + 1]->GetWindow();
            if (!box || box->IsShown())
                continue;
            for (size_t k : {i, i + 2}) {
                if (wxWindow* w = items[k]->GetWindow()) {
                    EXPECT_FALSE(w->IsShown()) << "\"" << w->GetLabel().utf8_string() << "\" beside hidden box "
                                               << box->GetId();
                }
            }
        }
    }
    for (wxSizerItem* item : items)
        ExpectHiddenRowsWhole(item->GetSizer());
}

// Every shown label, check box, button and choice gets at least its best width, inside the
// dialog: nothing cut off.
void ExpectNothingClipped(wxWindow* dlg, wxWindow* parent)
{
    for (wxWindow* w : parent->GetChildren()) {
        if (!w->IsShown())
            continue;
        if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxButton*>(w) ||
            dynamic_cast<wxChoice*>(w)) {
            EXPECT_GE(w->GetSize().x, w->GetBestSize().x) << "\"" << w->GetLabel().utf8_string() << "\" cut";
            const wxRect inDialog(dlg->ScreenToClient(w->GetScreenPosition()), w->GetSize());
            EXPECT_TRUE(wxRect(dlg->GetClientSize()).Contains(inDialog))
                << "\"" << w->GetLabel().utf8_string() << "\" outside the dialog";
        }
        ExpectNothingClipped(dlg, w);
    }
}

// Acts on the editor the case expects when it opens: shown for real (not modally, so the test
// keeps the event loop), the value typed with the real keyboard, the box left, OK.
class CEditScript : public wxModalDialogHook {
public:
    explicit CEditScript(const EditCase& c) : m_case(c) { Register(); }
    ~CEditScript() override { Unregister(); }
    int runs = 0;

protected:
    int Enter(wxDialog* dlg) override
    {
        if (!m_case.dialog.is(dlg))
            return wxID_NONE;
        ++runs;
        dlg->Show();
        PumpUntil([&] { return dlg->IsShownOnScreen(); }, 2000);
        const int rc = Act(dlg);
        dlg->Hide();
        return rc;
    }
    void Exit(wxDialog*) override {}

private:
    int Act(wxDialog* dlg)
    {
        EXPECT_EQ(dlg->GetTitle().utf8_string(), m_case.title);
        Screenshot(std::string(m_case.kind) + "-editor-from-list");
        ExpectHiddenRowsWhole(dlg->GetSizer());
        ExpectNothingClipped(dlg, dlg);
        auto* box = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(m_case.control));
        wxWindow* next = dlg->FindWindow(m_case.leave);
        EXPECT_TRUE(box && next) << m_case.control;
        if (!box || !next)
            return wxID_CANCEL;
        box->SetFocus();
        PumpUntil([&] { return box->HasFocus(); }, 1000);
        box->SelectAll();
        wxUIActionSimulator sim;
        sim.Text(m_case.typed);
        EXPECT_TRUE(PumpUntil([&] { return box->GetValue() == wxString::FromUTF8(m_case.typed); }, 2000))
            << box->GetValue().utf8_string();
        next->SetFocus();  // leaving the box stores and rewrites it
        PumpUntil([&] { return !box->HasFocus(); }, 1000);
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(box->GetValue().utf8_string(), m_case.shown);
        const bool ok = m_case.dialog.ok(dlg);
        EXPECT_TRUE(ok) << "OK refused";
        return ok ? int(wxID_OK) : int(wxID_CANCEL);
    }

    const EditCase& m_case;
};

std::string CellOf(CDbView* view, CDbItem* record, int fieldId)
{
    CListModel& m = view->Model();
    const int row = m.FindRow(record);
    const int col = m.Columns()->FindColumn(fieldId);
    EXPECT_GE(row, 0);
    EXPECT_GE(col, 0) << fieldId;
    if (row < 0 || col < 0)
        return std::string();
    return view->List()->OnGetItemText(row, col).utf8_string();
}

// The stored block without its Last Modified stamp, which every perform of an edit renews.
std::vector<uint8_t> Contents(const CDbItem* record)
{
    std::unique_ptr<CDbItem> copy(record->Clone());
    copy->m_lastModified = 0;
    return copy->GetBlockBytes();
}

wxPoint RowCentre(CDbListCtrl* list, long row)
{
    wxRect r;
    EXPECT_TRUE(list->GetItemRect(row, r));
    return list->ClientToScreen(wxPoint(r.x + 40, r.y + r.height / 2));
}

// Opens the selected row's editor the way the case says and waits until its script ran.
void OpenEditor(CMainFrame* frame, CDbView* view, int row, Open how, const CEditScript& script)
{
    wxUIActionSimulator sim;
    switch (how) {
    case Open::Properties: {
        CommandUi ui;
        EXPECT_TRUE(view->OnUpdateCommand(ID_PROPERTIES, ui));
        EXPECT_TRUE(ui.enabled) << "Properties is enabled on a selected row";
        frame->SendCommand(ID_PROPERTIES);  // what the Edit menu's item sends
        break;
    }
    case Open::Enter: {
        wxWindow* rows = RowsWindow(view->List());
        rows->SetFocus();
        PumpUntil([&] { return rows->HasFocus(); }, 1000);
        EXPECT_TRUE(rows->HasFocus());
        sim.Char(WXK_RETURN);
        break;
    }
    case Open::DoubleClick:
        sim.MouseMove(RowCentre(view->List(), row));
        PumpUntil([] { return false; }, 100);
        sim.MouseDblClick();
        break;
    }
    EXPECT_TRUE(RunLoopUntil([&] { return script.runs > 0; }, 3000)) << "the editor did not open";
    PumpUntil([] { return false; }, 50);
}

}  // namespace

TEST(EditFromList, EachListEditsItsRecordThroughTheRealEditorAndUndoRestoresIt)
{
    CMainFrame* frame = wxGetApp().StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    COptions& o = GetOptions();
    o.m_colorUnit = UNIT_SRM;
    o.m_hopUnit = UNIT_OZ;

    for (const EditCase& c : Cases()) {
        SCOPED_TRACE(c.kind);
        CFolder* table = doc->GetTable(c.type);
        ASSERT_NE(table, nullptr);
        table->RemoveAll();
        c.fill(*table);
        CDbItem* record = nullptr;
        for (CDbItem* item : table->Items())
            if (item->GetFieldText(FIELD_NAME) == c.editName)
                record = item;
        ASSERT_NE(record, nullptr);

        frame->SendCommand(c.showCommand);
        PumpUntil([] { return false; }, 50);
        auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
        ASSERT_NE(view, nullptr);
        CListModel& m = view->Model();
        ASSERT_EQ(m.GetRowCount(), 3);
        const int row = m.FindRow(record);
        ASSERT_GE(row, 0);
        // The list first selects its first row by itself; the user then clicks the record's row.
        PumpUntil([&] { return m.GetPreviewedRow() == 0; }, 1000);
        view->List()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
        view->List()->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                   wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        PumpUntil([&] { return m.GetPreviewedRow() == row; }, 1000);
        EXPECT_EQ(CellOf(view, record, c.column), c.before);
        const auto bytes = Contents(record);

        CEditScript script(c);
        OpenEditor(frame, view, row, c.open, script);
        EXPECT_EQ(script.runs, 1);
        EXPECT_EQ(CellOf(view, record, c.column), c.after) << "the row shows the edited value";
        EXPECT_NE(Contents(record), bytes);
        const int edited = m.FindRow(record);
        EXPECT_EQ(m.SelectedRows(), std::vector<int>{edited}) << "the edited row stays selected";

        frame->SendCommand(ID_EDIT_UNDO);
        PumpUntil([] { return false; }, 50);
        EXPECT_EQ(CellOf(view, record, c.column), c.before);
        EXPECT_EQ(Contents(record), bytes) << "Undo restores the stored record";
        EXPECT_EQ(m.SelectedRows(), std::vector<int>{m.FindRow(record)});
    }
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}
