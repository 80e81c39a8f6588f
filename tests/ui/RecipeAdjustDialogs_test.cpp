// The Scale Recipe dialog for real: a recipe record of a recipe table, its working copy scaled
// through the dialog (a batch volume typed into the real control, OK clicked), and the record
// written back from the working copy as the recipe editor does. Also: the conversion wizard's
// title and Finish button, and Adjust Color refusing without a dark grain before it opens.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/wizard.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "model/Options.h"
#include "model/Units.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "support/ScriptedPrompts.h"
#include "tools/ui/RecipeAdjustDialogsUi.h"
#include "ui/UiTest.h"

namespace {

// The table owns its one recipe, so pointers taken from it are good just as long as the table
// lives. Volumes are in fluid ounces, 128 to the gallon: the batch of 640 is 5 gallons and the
// boil of 768 is 6.
std::unique_ptr<CFolder> MakeRecipeTable()
{
    auto table = std::make_unique<CFolder>();
    table->m_ownsItems = 1;
    table->m_contentType = TYPE_RECIPE;
    auto* r = new CRecipe;
    r->SetName("Pale Ale");
    r->m_brewType = BREW_ALL_GRAIN;
    r->m_batchSize = 640;
    r->m_boilVolume = 768;
    r->GetEquipment().m_calcBoilVolume = 0;
    r->GetEquipment().m_trubLoss = 0;
    auto* pale = new CGrain;
    pale->SetName("Pale Malt (2 Row) US");
    pale->m_amount = 160;
    pale->m_inventoryFlag = 0;
    r->m_ingredients.Add(pale);
    auto* crystal = new CGrain;
    crystal->SetName("Caramel/Crystal Malt - 60L");
    crystal->m_amount = 16;
    crystal->m_color = 60;
    crystal->m_inventoryFlag = 0;
    r->m_ingredients.Add(crystal);
    auto* hop = new CHops;
    hop->SetName("Cascade");
    hop->m_amount = 1;
    hop->m_alpha = 6;
    hop->m_boilTime = 60;
    r->m_ingredients.Add(hop);
    table->Add(r);
    return table;
}

// Lists the amounts of grains and hops in ingredient order, skipping other kinds, so two lists
// from the same recipe can be compared by index. The sample recipe gives 160, 16, 1.
std::vector<double> Amounts(const CRecipe& r)
{
    std::vector<double> out;
    for (const CDbItem* item : r.m_ingredients.Items()) {
        if (const auto* g = dynamic_cast<const CGrain*>(item))
            out.push_back(g->m_amount);
        else if (const auto* h = dynamic_cast<const CHops*>(item))
            out.push_back(h->m_amount);
    }
    return out;
}

// The mouse simulator works in screen coordinates, so the middle of the client area is converted:
// in a window of 80 by 30 the point (40, 15) is the one translated.
wxPoint CentreOf(wxWindow* w)
{
    return w->ClientToScreen(wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2));
}

}  // namespace

TEST(ScaleRecipeDialog, TypedBatchVolumeDoublesTheRecipeRecord)
{
    // The volume boxes work in this global unit, and the figures typed and expected below hold for
    // gallons. It is put back at the end so that other tests find their own setting.
    const int savedUnit = GetOptions().m_batchVolumeUnit;
    GetOptions().m_batchVolumeUnit = UNIT_GAL;
    std::unique_ptr<CFolder> table = MakeRecipeTable();
    auto* record = dynamic_cast<CRecipe*>(table->GetAt(0));
    const std::vector<double> before = Amounts(*record);

    // The editor's working copy.
    CRecipe working;
    // The dialog works on this copy, so the table's record keeps its old amounts until the final
    // CopyFrom.
    working.CopyFrom(record);
    {
        CScaleRecipeDialog dlg(nullptr, working, nullptr);
        // Show() instead of ShowModal(), which would not return until the dialog closed and would
        // leave the test no chance to type and click.
        dlg.Show();
        ASSERT_TRUE(PumpUntil([&] { return dlg.IsShownOnScreen(); }));
        auto* batch = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CScaleRecipeModel::kBatch));
        auto* boil = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CScaleRecipeModel::kBoil));
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->GetValue(), "5.00");

        wxUIActionSimulator sim;
        // Simulated keys go to whichever window has the focus, so the box must have it before
        // typing. Selecting everything makes "10" replace "5.00" instead of being inserted into
        // it.
        batch->SetFocus();
        batch->SelectAll();
        PumpUntil([&] { return batch->HasFocus(); });
        sim.Text("10");
        // Key events arrive through the queue, so the text is awaited. While the box keeps the
        // focus it shows "10" as typed; the two decimals come on leaving it.
        ASSERT_TRUE(PumpUntil([&] { return batch->GetValue() == "10"; })) << batch->GetValue();
        boil->SetFocus();  // leaving the batch box rewrites it
        PumpUntil([&] { return batch->GetValue() == "10.00"; });
        // The selection waits until the batch box has been rewritten, so that the typing that
        // follows replaces the whole boil volume.
        boil->SelectAll();
        sim.Text("12");
        ASSERT_TRUE(PumpUntil([&] { return boil->GetValue() == "12"; })) << boil->GetValue();
        if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT")) {
            PumpUntil([] { return false; }, 300);
            std::system((std::string("/usr/bin/import -window root ") + shot).c_str());
        }

        wxWindow* ok = dlg.FindWindow(wxID_OK);
        ASSERT_NE(ok, nullptr);
        // The pointer needs time to arrive before the click, which lands wherever it is at that
        // moment.
        sim.MouseMove(CentreOf(ok));
        PumpUntil([] { return false; }, 100);
        sim.MouseClick();
        ASSERT_TRUE(PumpUntil([&] { return !dlg.IsShown(); })) << "OK did not close the dialog";
        EXPECT_EQ(dlg.GetReturnCode(), wxID_OK);
        // Back in fluid ounces: 10 * 128 = 1280 and 12 * 128 = 1536.
        EXPECT_EQ(dlg.Model().batch, 1280);
        EXPECT_EQ(dlg.Model().boil, 1536);
        // OK has just settled the figures in the model; ApplyTo does the scaling, here by 1280 /
        // 640 = 2. It is called inside this block because the model dies with the dialog.
        ASSERT_EQ(dlg.Model().ApplyTo(working), 1);
    }
    // The editor writes its working copy back into the table's record.
    record->CopyFrom(&working);
    EXPECT_EQ(record->m_batchSize, 1280);
    const std::vector<double> after = Amounts(*record);
    ASSERT_EQ(after.size(), before.size());
    // Expected are 320 and 32 for the grains and 2 for the hop. The small tolerance allows for
    // floating-point rounding.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR(after[i], 2 * before[i], 1e-9) << i;
    GetOptions().m_batchVolumeUnit = savedUnit;
}

// An answer of No to the mismatch question must cancel the OK and leave the user in the dialog to
// correct the volumes.
TEST(ScaleRecipeDialog, AskedQuestionKeepsTheDialogOpenOnNo)
{
    std::unique_ptr<CFolder> table = MakeRecipeTable();
    auto* record = dynamic_cast<CRecipe*>(table->GetAt(0));
    CScaleRecipeDialog dlg(nullptr, *record, nullptr);
    dlg.Show();
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsShownOnScreen(); }));
    auto* boil = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(CScaleRecipeModel::kBoil));
    boil->SetValue("50");  // raises the change event as typing does
    // The answer has to be in place before the click, since the question comes up while the click
    // is being handled.
    ScriptedPrompts prompts;
    prompts.Expect("does not seem to match", IDNO);
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(dlg.FindWindow(wxID_OK));
    // ProcessEvent runs the handler before it returns, so the dialog's state can be checked at
    // once without pumping events.
    dlg.FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(dlg.IsShown());
}

TEST(AdjustColorDialog, NoDarkGrainShowsTheMessageWithoutOpening)
{
    // The recipe's one grain is given no colour, so there is nothing dark for the adjustment to
    // work with.
    CRecipe recipe;
    auto* pale = new CGrain;
    pale->m_amount = 160;
    pale->m_inventoryFlag = 0;
    recipe.m_ingredients.Add(pale);
    ScriptedPrompts prompts;
    prompts.Expect("need at least one dark grain");
    EXPECT_FALSE(RunAdjustColor(nullptr, recipe));  // an opened dialog would fail the test
}

namespace {

// Each flag starts as the opposite of what the test expects, and the title starts empty, so a
// wizard that did not come up fails the checks instead of passing them by default.
struct WizardSeen {
    std::string title;
    bool finishAtStart = true;
    bool finishAfterChoice = false;
    bool efficiencyEnabled = true;
};

// Stands in for the user: under wxTEST_DIALOG the library calls OnInvoked instead of running the
// wizard modally, and takes its return value as the modal result. As OnInvoked is const, findings
// go out through a pointer to a struct that must outlive the call.
class ExpectConvertWizard : public wxExpectModalBase<wxWizard, ExpectConvertWizard> {
public:
    explicit ExpectConvertWizard(WizardSeen* seen) : m_seen(seen) {}

protected:
    int OnInvoked(wxWizard* wizard) const override
    {
        m_seen->title = wizard->GetTitle().utf8_string();
        // wxWizard uses the one wxID_FORWARD button for both Next and Finish; on the last page it
        // is Finish.
        wxWindow* finish = wizard->FindWindow(wxID_FORWARD);
        m_seen->finishAtStart = finish && finish->IsEnabled();
        auto* type = dynamic_cast<wxChoice*>(wizard->FindWindow(CConvertPageModel::kTargetType));
        if (type) {
            // Brew types count from 1 and list entries from 0, hence the minus one. SetSelection
            // raises no event, so the choice event is built and sent by hand, or the page would
            // not notice the new type.
            type->SetSelection(BREW_EXTRACT - 1);
            wxCommandEvent chosen(wxEVT_CHOICE, type->GetId());
            chosen.SetEventObject(type);
            chosen.SetInt(BREW_EXTRACT - 1);
            type->GetEventHandler()->ProcessEvent(chosen);
        }
        m_seen->finishAfterChoice = finish && finish->IsEnabled();
        m_seen->efficiencyEnabled = wizard->FindWindow(CConvertPageModel::kEfficiency)->IsEnabled();
        // The hook runs without the wizard being on screen, so it has to be shown for the picture.
        if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT_WIZARD")) {
            wizard->Show();
            PumpUntil([] { return false; }, 400);
            std::system((std::string("/usr/bin/import -window root ") + shot).c_str());
        }
        return wxID_CANCEL;
    }

private:
    WizardSeen* m_seen;
};

}  // namespace

TEST(ConvertWizard, TitledPageWhoseFinishFollowsTheTargetType)
{
    std::unique_ptr<CFolder> table = MakeRecipeTable();
    auto* record = dynamic_cast<CRecipe*>(table->GetAt(0));
    CRecipe* defaults = GetDefaultRecipe();
    const int savedType = defaults->m_brewType;
    // The default recipe is shared by the whole program, so its type is saved and restored. With
    // it equal to the record's own type there is nothing to convert, and Finish starts disabled;
    // choosing extract makes the types differ and enables it.
    defaults->m_brewType = BREW_ALL_GRAIN;  // the page starts on the recipe's own type
    // A source without grains is enough here, because the wizard is cancelled before anything is
    // converted.
    struct NoGrains : IGrainSource {
        const CGrain* FindGrainByName(const std::string&) override { return nullptr; }
        const CFolder* GetGrainTable() override { return nullptr; }
    } db;
    WizardSeen seen;
    const std::vector<double> before = Amounts(*record);
    wxTEST_DIALOG(EXPECT_EQ(RunConvertWizard(nullptr, *record, db, nullptr), 0),
                  ExpectConvertWizard(&seen));
    defaults->m_brewType = savedType;
    EXPECT_EQ(seen.title, "Recipe Conversion Wizard");
    EXPECT_FALSE(seen.finishAtStart);
    EXPECT_TRUE(seen.finishAfterChoice);
    EXPECT_FALSE(seen.efficiencyEnabled);
    EXPECT_EQ(Amounts(*record), before);  // cancelled: nothing converted
}

namespace {

// Plays the user of the details dialog: enters two gravities, notes the efficiency shown after
// each, then cancels.
class ExpectEfficiencyDetails : public wxExpectModalBase<CEfficiencyDetailsDialog, ExpectEfficiencyDetails> {
public:
    explicit ExpectEfficiencyDetails(std::vector<std::string>* seen) : m_seen(seen) {}

protected:
    int OnInvoked(CEfficiencyDetailsDialog* dlg) const override
    {
        auto* og = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CEfficiencyDetailsModel::kMeasuredOg));
        auto* into = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(CEfficiencyDetailsModel::kIntoFermenter));
        // Reading the other box straight after SetValue works because the change event is handled
        // within that call. Neither gravity equals the record's 1.030, so there is a real change
        // for Cancel to undo.
        for (const char* typed : {"1.04", "1.052"}) {
            og->SetValue(typed);  // the change event, as a keystroke gives
            m_seen->push_back(into->GetValue().utf8_string());
        }
        if (const char* shot = std::getenv("MALTQUILL_SCREENSHOT_DETAILS")) {
            dlg->Show();
            PumpUntil([] { return false; }, 400);
            std::system((std::string("/usr/bin/import -window root ") + shot).c_str());
            // Hidden again because the modal run is replaced by this hook, and nothing else here
            // would take the dialog off the screen.
            dlg->Hide();
        }
        return wxID_CANCEL;
    }

private:
    std::vector<std::string>* m_seen;
};

}  // namespace

TEST(EfficiencyDetailsDialog, EfficienciesFollowTypingAndCancelPutsTheValuesBack)
{
    std::unique_ptr<CFolder> table = MakeRecipeTable();
    auto* record = dynamic_cast<CRecipe*>(table->GetAt(0));
    // Known starting values, so that what Cancel puts back can be told from what was typed.
    record->m_measuredOg = 1.030;
    record->m_measuredFermenterVolume = 0;
    record->m_measuredBoilVolume = 0;
    record->m_measuredBoilOg = 0;
    std::vector<std::string> seen;
    wxTEST_DIALOG(EXPECT_FALSE(RunEfficiencyDetails(nullptr, *record)), ExpectEfficiencyDetails(&seen));
    // Two entries show that the hook ran to its end, and make the indexing below valid.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], seen[1]);
    // Compared exactly, since the old values are to be put back and not calculated anew.
    EXPECT_EQ(record->m_measuredOg, 1.030);
    EXPECT_EQ(record->m_measuredFermenterVolume, 0);
    EXPECT_EQ(record->m_measuredBoilVolume, 0);
    EXPECT_EQ(record->m_measuredBoilOg, 0);
}
