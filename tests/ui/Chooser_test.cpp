// The item chooser's window: every template builds exactly its table's controls, and a hop is
// chosen for real: the chooser opened through the program's hook function, filtered to the
// hops in stock with the real check box, a row picked, a weight typed, OK clicked, and the
// chosen record comes back with that weight.
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "model/ItemFilter.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "tools/RecipeDialogHost.h"
#include "ui/UiTest.h"
#include "views/ui/ChooserDialog.h"

namespace {

// Checks the chooser dialog against its template table, then through a whole hop choice with
// simulated mouse and keyboard input, and last through g_chooseItemHook. The simulated input
// arrives through the event loop, so each action is followed by PumpUntil, which waits for its
// effect before the next step relies on it. The hop test changes the shared options and puts them
// back at its end.
void CollectIds(wxWindow* w, std::set<int>& ids)
{
    for (wxWindow* c : w->GetChildren()) {
        if (c->IsTopLevel())
            continue;
        // wxWidgets gives negative ids to controls created without one, so labels and other
        // unnamed children stay out of the set.
        if (c->GetId() > 0)
            ids.insert(c->GetId());
        CollectIds(c, ids);
    }
}

// The action simulator works in screen coordinates. A 200 by 30 control gives its client point
// (100, 15), moved to where the window stands.
wxPoint CentreOf(wxWindow* w)
{
    return w->ClientToScreen(wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2));
}

}  // namespace

TEST(ChooserDialog, EveryTemplateHasExactlyItsTableControls)
{
    for (const ChooserTemplate& t : ChooserTemplates()) {
        SCOPED_TRACE(t.id);
        CChooserDialog dlg(nullptr, t.id);
        // Expected in every template, whether or not its table lists them. Comparing whole sets
        // catches a control too many as well as one missing.
        std::set<int> want{IDC_CHOOSE_LIST, 1, 2, wxID_HELP};
        for (const ChooserControl& c : t.controls)
            want.insert(c.id);
        std::set<int> have;
        CollectIds(&dlg, have);
        EXPECT_EQ(have, want);
        EXPECT_EQ(dlg.GetTitle().utf8_string(), t.caption);
        // Each id'd control is of the kind the table says.
        for (const ChooserControl& c : t.controls) {
            wxWindow* w = dlg.FindWindow(c.id);
            ASSERT_NE(w, nullptr) << c.id;
            // Only these three kinds are checked by class; a control of another kind just has to
            // exist.
            if (c.kind == ChooserControl::Edit) {
                EXPECT_NE(dynamic_cast<wxTextCtrl*>(w), nullptr) << c.id;
            }
            if (c.kind == ChooserControl::Check) {
                EXPECT_NE(dynamic_cast<wxCheckBox*>(w), nullptr) << c.id;
            }
            if (c.kind == ChooserControl::Button) {
                EXPECT_NE(dynamic_cast<wxButton*>(w), nullptr) << c.id;
            }
        }
    }
}

TEST(ChooserDialog, FilterToInStockPickTypeAWeightAndGetTheHopBack)
{
    COptions& o = GetOptions();
    const int savedUnit = o.m_hopUnit;
    const int32_t savedStock = o.m_inStockOnly[2];
    // Grams make the typed weight differ from the stored one, which is in ounces, so the
    // conversion is tested too.
    o.m_hopUnit = UNIT_GM;
    o.m_inStockOnly[2] = 0;

    CFolder table;
    table.m_ownsItems = 1;
    table.m_contentType = TYPE_HOPS;
    // The stocks lie around the filter's edge: exactly 0 must drop out, while 0.001 still counts
    // as in stock, leaving two of the three rows.
    for (auto [name, stock] : {std::pair{"Cascade", 0.0}, {"Fuggle", 4.0}, {"Saaz", 0.001}}) {
        auto* h = new CHops;
        h->SetName(name);
        h->m_amount = stock;
        h->m_alpha = 4.5;
        table.Add(h);
    }

    CHops offered;
    offered.m_amount = 1;
    CChooserDialog dlg(nullptr, IDD_CHOOSE_HOPS);
    // The model takes ownership of the offered record, so it gets a clone and not the local
    // object. Setup comes before Prepare, which needs the table to fill the list.
    dlg.Model().Setup(nullptr, &table, o.GetColumnSet(TYPE_HOPS), std::unique_ptr<CDbItem>(offered.Clone()),
                      nullptr);
    dlg.Prepare();
    dlg.Show();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShownOnScreen(); }));
    wxListCtrl* list = dlg.List();
    EXPECT_EQ(list->GetItemCount(), 3);
    wxWindow* ok = dlg.FindWindow(1);
    // OK stays grey until a row is picked.
    EXPECT_FALSE(ok->IsEnabled());

    wxUIActionSimulator sim;
    wxWindow* inStock = dlg.FindWindow(IDC_CHOOSE_IN_STOCK);
    sim.MouseMove(CentreOf(inStock));
    // The condition is never true, so this just handles events for 100 ms, letting the pointer
    // arrive before the click.
    PumpUntil([] { return false; }, 100);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return list->GetItemCount() == 2; })) << list->GetItemCount();
    // Looked up by name, since filtering changes the row numbers.
    const long fuggle = list->FindItem(-1, "Fuggle");
    ASSERT_GE(fuggle, 0);
    EXPECT_EQ(list->FindItem(-1, "Cascade"), -1);
    list->SetItemState(fuggle, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(PumpUntil([&] { return ok->IsEnabled(); }));

    auto* weight = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(IDC_CHOOSE_AMOUNT));
    weight->SetFocus();
    // Selecting the old text makes the typed weight replace it instead of being added to it.
    weight->SelectAll();
    PumpUntil([&] { return weight->HasFocus(); });
    sim.Text("56.7");
    ASSERT_TRUE(PumpUntil([&] { return weight->GetValue() == "56.7"; })) << weight->GetValue();
    dlg.FindWindow(IDC_CHOOSE_ALPHA)->SetFocus();  // leaving rewrites the weight
    PumpUntil([&] { return !weight->HasFocus(); });
    if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT")) {
        PumpUntil([] { return false; }, 300);
        std::system((std::string("/usr/bin/import -window root ") + shot).c_str());
    }
    sim.MouseMove(CentreOf(ok));
    PumpUntil([] { return false; }, 100);
    sim.MouseClick();
    ASSERT_TRUE(PumpUntil([&] { return !dlg.IsShown(); })) << "OK did not close the chooser";
    std::unique_ptr<CDbItem> got = dlg.TakeChosen();
    ASSERT_NE(got, nullptr);
    const auto* hop = dynamic_cast<const CHops*>(got.get());
    ASSERT_NE(hop, nullptr);
    EXPECT_EQ(ReadCharArray(hop->m_name), "Fuggle");
    // 56.7 g / 28.35 g per ounce = 2 oz; the tolerance covers the rounded factor.
    EXPECT_NEAR(hop->m_amount, 2.0, 0.001);
    EXPECT_DOUBLE_EQ(hop->m_alpha, 4.5);
    // The check is remembered for the next hop chooser.
    EXPECT_EQ(o.m_inStockOnly[2], 1);
    // The table is untouched: the chooser handed back a copy.
    EXPECT_DOUBLE_EQ(dynamic_cast<CHops*>(table.GetAt(1))->m_amount, 4.0);

    o.m_hopUnit = savedUnit;
    o.m_inStockOnly[2] = savedStock;
}

TEST(ChooserDialog, TheHookChoosesAFermentableForTheAdjustmentDialogs)
{
    // Fills g_chooseItemHook, which the adjustment dialogs call, so it has to run before the hook
    // is used.
    InstallItemChooser();
    ASSERT_TRUE(g_chooseItemHook);
    // Without a document there is no table: Cancel gives nothing back and frees the record.
    struct ExpectChooser : wxExpectModalBase<CChooserDialog> {
        // Called in place of the modal loop; the value returned here is what ShowModal gives the
        // hook, so no user is needed.
        int OnInvoked(CChooserDialog* dlg) const override
        {
            EXPECT_EQ(dlg->GetTitle(), "Choose Grain/Extract");
            EXPECT_TRUE(dynamic_cast<wxRadioButton*>(dlg->FindWindow(IDC_CHOOSE_EXTRACTS))->GetValue());
            EXPECT_EQ(dlg->List()->GetItemCount(), 0);
            return wxID_CANCEL;
        }
    };
    CGrain offered;
    wxTEST_DIALOG(EXPECT_EQ(g_chooseItemHook(nullptr, TYPE_GRAIN, 299, &offered), nullptr), ExpectChooser());
}
