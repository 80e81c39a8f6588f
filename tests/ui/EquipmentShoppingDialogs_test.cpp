// The equipment and shopping item editors in the real main frame on a private X server: each
// list opens its editor on a real record through Properties, a value typed into the real
// control updates the derived values at once (the boil volume, the total price), OK changes
// the list row. Edit of either kind opens the dialog built from its table: Cancel gives
// nothing, OK untouched a byte-identical clone.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "records/Equipment.h"
#include "records/Hops.h"
#include "records/ShoppingItem.h"
#include "ui/UiTest.h"
#include "views/EquipmentEditor.h"
#include "views/ShoppingItemEditor.h"
#include "views/ChooserModel.h"
#include "views/ui/ChooserDialog.h"
#include "views/ui/DbView.h"
#include "views/ui/IngredientDialogs.h"

namespace {

// Command ids that ShowList sends to the main frame to bring up each kind's list.
constexpr int kShowEquipment = 660;
constexpr int kShowShopping = 517;


// Ties a script to one exact pairing of record and editor, so the test's lambda receives the typed
// dialog and can reach its editor through GetEditor().
template <class T, class E>
using CDialogScript = CShownDialogScript<CTableDialog<T, E>>;

// Asks the editor for its OK directly instead of clicking the button. A refusal comes back as
// wxID_NONE, so it can't be mistaken for an accepted edit.
template <class Dialog>
int PressOk(Dialog& dlg)
{
    return dlg.GetEditor().Ok() ? int(wxID_OK) : int(wxID_NONE);
}

wxTextCtrl* Box(wxWindow* dlg, int id)
{
    auto* box = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(id));
    // A non-fatal check, because gtest's ASSERT macros only work in functions returning void. The
    // caller can therefore get null and has to stop by itself where it goes on using the box.
    EXPECT_NE(box, nullptr) << id;
    return box;
}

// Types text into a box as the user would: focus, the change event, and leaving it.
void TypeInto(wxWindow* dlg, int id, const char* text, int next)
{
    wxTextCtrl* box = Box(dlg, id);
    if (!box)
        return;
    // The box has to own the focus before the text goes in, otherwise moving to the next control
    // would not count as leaving it.
    box->SetFocus();
    PumpUntil([&] { return box->HasFocus(); }, 500);
    box->SetValue(text);  // typed: raises the change event
    // Losing the focus is what makes the box rewrite its text in full form: a typed "6" reads
    // "6.00" afterwards.
    if (wxWindow* other = dlg->FindWindow(next))
        other->SetFocus();
    // The condition never holds, so this simply handles events for 50 ms and lets the focus change
    // take effect before the caller reads any box.
    PumpUntil([] { return false; }, 50);
}

CMainFrame* StartFrame()
{
    CMainFrame* frame = wxGetApp().StartDocument("");
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    return frame;
}

// Switches the frame to the list behind a menu command and returns its view, or null with a
// recorded failure when the main view is of another type. Callers assert on the result before
// using it.
CDbView* ShowList(CMainFrame* frame, int command)
{
    frame->SendCommand(command);
    PumpUntil([] { return false; }, 50);
    auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
    EXPECT_NE(view, nullptr);
    return view;
}

// Selects a row as a click would and waits for the preview to follow.
void SelectRow(CDbView* view, int row)
{
    CListModel& m = view->Model();
    // The list previews its first row by itself after it appears. Waiting for that first keeps the
    // automatic selection from arriving late and replacing the one made below.
    PumpUntil([&] { return m.GetPreviewedRow() == 0; }, 1000);
    // Index -1 addresses every row: with state 0 under the selected mask it clears the whole
    // selection, so that exactly one row is selected afterwards.
    view->List()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    view->List()->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpUntil([&] { return m.GetPreviewedRow() == row; }, 1000);
}

// Reads the text the list would draw for a record in the column of a field id. The row is looked
// up again on each call, so the result stays right if an edit moves the record within the list.
std::string Cell(CDbView* view, CDbItem* record, int fieldId)
{
    CListModel& m = view->Model();
    const int row = m.FindRow(record);
    const int col = m.Columns()->FindColumn(fieldId);
    EXPECT_GE(row, 0);
    EXPECT_GE(col, 0);
    // The checks above don't stop the function, so a missing row or column must not reach the list
    // as index -1.
    if (row < 0 || col < 0)
        return std::string();
    return view->List()->OnGetItemText(row, col).utf8_string();
}

}  // namespace

TEST(EquipmentShoppingDialogs, TheEquipmentListEditsAProfileThroughTheRealDialog)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    // The options are shared by the whole program, so the unit the expected texts rely on is set
    // here rather than assumed.
    GetOptions().m_batchVolumeUnit = UNIT_GAL;
    CFolder* table = doc->GetTable(TYPE_EQUIPMENT);
    ASSERT_NE(table, nullptr);
    table->RemoveAll();
    for (const char* name : {"Cooler Mash Tun", "Brew Kettle 10 gal", "Stovetop Pot"}) {
        auto* e = new CEquipment;
        e->SetName(name);
        // Volumes are stored in fluid ounces, 128 to the gallon: 640 is shown as "5.00 gal".
        e->m_batchSize = 5 * 128.0;
        e->m_coolingLoss = 4;
        e->m_evaporationRate = 10;
        e->m_boilTime = 60;
        e->m_tunSpecificHeat = 0.3;
        CopyToCharArray(e->m_notes, "A 48 quart cooler with a braided hose.");
        table->Add(e);
    }
    CDbView* view = ShowList(frame, kShowEquipment);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Model().GetRowCount(), 3);
    const int row = 1;
    // The record is taken from the view's row, not from the order of adding, so the test holds
    // however the list sorts its rows.
    CDbItem* record = view->Model().GetRow(row);
    SelectRow(view, row);
    EXPECT_EQ(Cell(view, record, 673), "5.00 gal");

    // The script must exist before the Properties command is sent: it answers the dialog while
    // OnCommand is still running, which is why its run count can be checked right after that call.
    CDialogScript<CEquipment, CEquipmentEditor> script([&](CTableDialog<CEquipment, CEquipmentEditor>& dlg) {
        Screenshot("equipment-editor");
        EXPECT_EQ(dlg.GetTitle(), "Equipment");
        wxTextCtrl* boil = Box(&dlg, IDC_EQUIP_BOIL_VOLUME);
        if (!boil)
            return int(wxID_CANCEL);
        EXPECT_FALSE(boil->IsEnabled());
        // 5 gal is divided by 0.96 for the 4 % cooling loss and by 0.90 for one hour at 10 %
        // evaporation: 5 / 0.96 / 0.90 = 5.787, shown as 5.79.
        EXPECT_EQ(boil->GetValue(), "5.79");
        // Every keystroke in the batch volume recomputes the boil volume and the shrinkage.
        TypeInto(&dlg, IDC_EQUIP_BATCH, "6", FIELD_NOTES);
        // The same sum with the new batch: 6 / 0.96 = 6.25 gal before cooling, and 6.25 / 0.90 =
        // 6.944. The shrinkage is the difference 6.25 - 6 = 0.25.
        EXPECT_EQ(boil->GetValue(), "6.94");
        EXPECT_EQ(Box(&dlg, IDC_EQUIP_SHRINKAGE)->GetValue(), "0.25");
        EXPECT_EQ(Box(&dlg, IDC_EQUIP_BATCH)->GetValue(), "6.00");
        return PressOk(dlg);
    });
    EXPECT_TRUE(view->OnCommand(ID_PROPERTIES));
    EXPECT_EQ(script.runs, 1);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(Cell(view, record, 673), "6.00 gal");
    EXPECT_EQ(Cell(view, record, 304), "6.94 gal");
    // The record itself holds ounces again, 768 for 6 gal, and the pointer taken before the edit
    // still leads to the edited record.
    EXPECT_DOUBLE_EQ(static_cast<CEquipment*>(record)->m_batchSize, 6 * 128.0);
    // A top-level window is only deleted once events are handled, so the pumping that follows lets
    // the frame go before the next test starts its own.
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}

TEST(EquipmentShoppingDialogs, TheShoppingListEditsAnEntryThroughTheRealDialog)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    CopyToCharArray(GetOptions().m_currencySymbol, "$");
    CFolder* table = doc->GetTable(TYPE_SHOPPING);
    ASSERT_NE(table, nullptr);
    table->RemoveAll();
    const struct {
        const char* name;
        const char* unit;
        int category;
        double amount;
        double price;
    } entries[] = {
        {"Bottle caps", "bags", SHOP_EQUIPMENT, 2, 3.5},
        {"Star San", "bottles", SHOP_MISC, 1, 12.99},
        {"Corn sugar", "lb", SHOP_SUGAR, 5, 1.25},
    };
    for (const auto& e : entries) {
        auto* item = new CShoppingItem;
        item->SetName(e.name);
        CopyToCharArray(item->m_unitText, e.unit);
        item->m_category = e.category;
        item->m_amount = e.amount;
        item->m_unitPrice = e.price;
        CopyToCharArray(item->m_notes, "From the homebrew shop on Main Street.");
        table->Add(item);
    }
    CDbView* view = ShowList(frame, kShowShopping);
    ASSERT_NE(view, nullptr);
    // Searched by name, since the row order of the list need not be the order in which the entries
    // were added.
    CDbItem* record = nullptr;
    for (int r = 0; r < view->Model().GetRowCount(); ++r)
        if (view->Model().GetRow(r)->GetFieldText(FIELD_NAME, 0) == "Bottle caps")
            record = view->Model().GetRow(r);
    ASSERT_NE(record, nullptr);
    SelectRow(view, view->Model().FindRow(record));
    EXPECT_EQ(Cell(view, record, FIELD_AMOUNT), "2.00 bags");

    CDialogScript<CShoppingItem, CShoppingItemEditor> script(
        [&](CTableDialog<CShoppingItem, CShoppingItemEditor>& dlg) {
            Screenshot("shopping-item-editor");
            EXPECT_EQ(dlg.GetTitle(), "Shopping Item");
            for (int button : {IDC_SHOP_CHOOSE_GRAIN, IDC_SHOP_CHOOSE_HOPS, IDC_SHOP_CHOOSE_YEAST,
                               IDC_SHOP_CHOOSE_MISC})
                EXPECT_NE(dynamic_cast<wxButton*>(dlg.FindWindow(button)), nullptr) << button;
            wxTextCtrl* total = Box(&dlg, IDC_SHOP_TOTAL);
            if (!total)
                return int(wxID_CANCEL);
            // Amount times unit price: 2 x 3.50 = 7.00. With 3 typed it becomes 3 x 3.50 = 10.50,
            // while the price stays as it was.
            EXPECT_EQ(total->GetValue(), "$7.00");
            // The total follows the typed amount at once.
            TypeInto(&dlg, IDC_SHOP_AMOUNT, "3", FIELD_NOTES);
            EXPECT_EQ(total->GetValue(), "$10.50");
            return PressOk(dlg);
        });
    EXPECT_TRUE(view->OnCommand(ID_PROPERTIES));
    EXPECT_EQ(script.runs, 1);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(Cell(view, record, FIELD_AMOUNT), "3.00 bags");
    EXPECT_EQ(Cell(view, record, FIELD_COST), "$10.50");
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}

namespace {

// Runs Edit twice on the same record, first answered with Cancel and then with OK. The record is
// passed by value, so the caller's own object is never involved.
template <class T, class E>
void CheckEditCycle(T record)
{
    // Taken once before both rounds, so a change leaking out of the cancelled round would also
    // show up in the second.
    const auto bytes = record.GetBlockBytes();
    for (int answer : {wxID_CANCEL, wxID_OK}) {
        CDialogScript<T, E> script([&](CTableDialog<T, E>& dlg) {
            if (answer == wxID_CANCEL) {
                // A changed name makes the cancelled round meaningful: the text must reach neither
                // the record nor a result.
                if (wxTextCtrl* name = Box(&dlg, FIELD_NAME))
                    name->SetValue("Typed then cancelled");
                return int(wxID_CANCEL);
            }
            // Tabbing through every box rewrites them but stores nothing new.
            for (const auto& row : dlg.GetEditor().Table().Rows())
                dlg.GetEditor().OnLeave(row.spec.id);
            return PressOk(dlg);
        });
        // Edit hands back a new record that the caller owns, or null when the dialog was
        // cancelled.
        std::unique_ptr<CDbItem> result(record.Edit(nullptr));
        EXPECT_EQ(script.runs, 1);
        // Whatever the answer, the edited record itself stays as it was; changes travel only in
        // the returned one.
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

TEST(EquipmentShoppingDialogs, EditOfEitherKindGivesNothingOnCancelAndTheSameBytesOnOk)
{
    CEquipment equipment;
    equipment.SetName("Odd Kettle");
    // More digits than a box shows. In gallons this reads 5.01, which would turn into 641.28 if
    // the text were read back, so equal bytes prove that an untouched box leaves its stored value
    // alone.
    equipment.m_batchSize = 641.2345;
    equipment.m_boilVolume = 777.7777;  // stale: the dialog shows the computed value
    equipment.m_tunSpecificHeat = 0.1205;
    CheckEditCycle<CEquipment, CEquipmentEditor>(equipment);
    CShoppingItem item;
    item.SetName("Bottle caps");
    // Shown with two decimals as 2.35, so here too a value read back from the text would change
    // the bytes.
    item.m_amount = 2.345678;
    item.m_unitPrice = 1.256789;
    CheckEditCycle<CShoppingItem, CShoppingItemEditor>(item);
}

namespace {

constexpr int kChooserOk = 1;  // the chooser's OK keeps the template's own id

// Answers the item chooser when it opens: shown for real, a row picked by name, a weight
// typed, and its own OK button pressed.
class CChooserScript : public wxModalDialogHook {
public:
    // Registering makes wxWidgets call Enter for modal dialogs as long as this object lives. The
    // two strings are kept as pointers, so they must outlive the script, as literals do.
    CChooserScript(const char* row, const char* weight) : m_row(row), m_weight(weight) { Register(); }
    ~CChooserScript() override { Unregister(); }
    int runs = 0;
    int templateId = 0;

protected:
    // Called before a dialog starts its modal loop. Returning wxID_NONE lets the dialog go on as
    // usual, while another value becomes the result of ShowModal without the loop being run.
    int Enter(wxDialog* dlg) override
    {
        auto* d = dynamic_cast<CChooserDialog*>(dlg);
        if (!d)
            return wxID_NONE;
        ++runs;
        templateId = d->Model().Template() ? d->Model().Template()->id : 0;
        d->Show();
        PumpUntil([&] { return d->IsShownOnScreen(); }, 2000);
        // Starts at the top of the list and needs the full label to match, not just its beginning.
        const long row = d->List()->FindItem(-1, m_row);
        EXPECT_GE(row, 0) << m_row;
        if (row < 0)
            return wxID_CANCEL;
        d->List()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxWindow* okButton = d->FindWindow(kChooserOk);
        EXPECT_NE(okButton, nullptr);
        if (!okButton)
            return wxID_CANCEL;
        // Selecting the row has to be processed before OK can be used, so the press waits until
        // the button is enabled.
        PumpUntil([&] { return okButton->IsEnabled(); }, 1000);
        if (auto* weight = dynamic_cast<wxTextCtrl*>(d->FindWindow(IDC_CHOOSE_AMOUNT)))
            weight->SetValue(m_weight);
        Screenshot("shopping-choose-hops");
        wxCommandEvent ok(wxEVT_BUTTON, kChooserOk);
        ok.SetEventObject(okButton);
        // The event is handled before this call returns, so the return code read below is the one
        // left by the dialog's own OK handling.
        okButton->GetEventHandler()->ProcessEvent(ok);
        d->Hide();
        return d->GetReturnCode();
    }
    void Exit(wxDialog*) override {}

private:
    const char* m_row;
    const char* m_weight;
};

}  // namespace

TEST(EquipmentShoppingDialogs, ChooseHopsFillsTheEntryFromTheHopTable)
{
    CMainFrame* frame = StartFrame();
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    COptions& o = GetOptions();
    o.m_hopUnit = UNIT_OZ;
    o.m_inStockOnly[2] = 0;
    CopyToCharArray(o.m_currencySymbol, "$");
    CFolder* hops = doc->GetTable(TYPE_HOPS);
    ASSERT_NE(hops, nullptr);
    hops->RemoveAll();
    for (const char* name : {"Cascade", "Fuggle", "Saaz"}) {
        auto* h = new CHops;
        h->SetName(name);
        h->m_alpha = 5.5;
        h->m_unitPrice = 0.75;  // per oz
        hops->Add(h);
    }

    CShoppingItem item;
    item.SetName("Something to buy");
    // This hook must be in place before the item editor opens, because the chooser appears nested
    // inside that editor's script.
    CChooserScript chooser("Fuggle", "2");
    CDialogScript<CShoppingItem, CShoppingItemEditor> script(
        [&](CTableDialog<CShoppingItem, CShoppingItemEditor>& dlg) {
            wxWindow* button = dlg.FindWindow(IDC_SHOP_CHOOSE_HOPS);
            EXPECT_NE(button, nullptr);
            if (!button)
                return int(wxID_CANCEL);
            wxCommandEvent click(wxEVT_BUTTON, IDC_SHOP_CHOOSE_HOPS);
            click.SetEventObject(button);
            // Doesn't return until the chooser has been answered, so its run count and the filled
            // boxes can be checked next.
            button->GetEventHandler()->ProcessEvent(click);
            PumpUntil([] { return false; }, 50);
            EXPECT_EQ(chooser.runs, 1);
            EXPECT_EQ(chooser.templateId, IDD_CHOOSE_HOPS_WEIGHT);
            // The entry's name combines the hop's name with its alpha value of 5.5.
            EXPECT_EQ(Box(&dlg, FIELD_NAME)->GetValue(), "Fuggle (5.50 %)");
            EXPECT_EQ(Box(&dlg, IDC_SHOP_AMOUNT)->GetValue(), "2.00");
            // 2 oz at 0.75 per oz gives 1.50, so both the typed weight and the hop's price have
            // arrived.
            EXPECT_EQ(Box(&dlg, IDC_SHOP_TOTAL)->GetValue(), "$1.50");
            return PressOk(dlg);
        });
    std::unique_ptr<CDbItem> result(item.Edit(doc));
    EXPECT_EQ(script.runs, 1);
    // The changes are looked for in the returned record, as the item passed to Edit is not the one
    // that carries them.
    auto* entry = dynamic_cast<CShoppingItem*>(result.get());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetName(), "Fuggle (5.50 %)");
    EXPECT_EQ(entry->m_category, SHOP_HOPS);
    EXPECT_DOUBLE_EQ(entry->m_amount, 2);
    EXPECT_EQ(entry->GetUnitText(), "oz");
    ASSERT_NE(entry->GetLinkedItem(), nullptr);
    // The link leads to the hop under its plain name; the alpha value belongs to the entry's text
    // only.
    EXPECT_EQ(entry->GetLinkedItem()->GetFieldText(FIELD_NAME, 0), "Fuggle");
    // Choosing a hop neither adds to the hop table nor takes from it.
    EXPECT_EQ(hops->GetCount(), 3);
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}
