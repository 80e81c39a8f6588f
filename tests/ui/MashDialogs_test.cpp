// The mash profile and mash step dialogs on a private X server, in the real main window: a
// profile opened from the mash profile list, a step edited through the real controls of the
// step dialog (its row in the profile's step list changes), OK, and the list row changes; in
// the recipe editor, Add Step and a double click on a step open the step dialog, and the
// mash Details open the profile dialog in recipe mode.
#include "UiTest.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Commands.h"
#include "app/Document.h"
#include "app/ui/MainFrame.h"
#include "app/ui/MaltquillApp.h"
#include "model/ColumnSet.h"
#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Mash.h"
#include "tools/ui/RecipeEditorPanel.h"
#include "tools/ui/RecipeEditorView.h"
#include "views/ui/DbView.h"
#include "views/ui/MashDialogs.h"

namespace {

constexpr int kShowMashProfiles = 529;


// Shows the mash dialogs for real when they open (not modally, so the test keeps the event
// loop) and lets the test's scripts act on them; a dialog without a script is cancelled.
class CMashDialogScript : public wxModalDialogHook {
public:
    // Both scripts can be replaced between dialogs while the hook stays registered. An empty one
    // makes Run answer wxID_CANCEL, so a dialog nobody scripted cannot stall the test.
    std::function<int(CMashProfileDialog&)> profile;
    std::function<int(CMashStepDialog&)> step;
    int profileRuns = 0, stepRuns = 0;
    // wxWidgets consults registered hooks from ShowModal, so an instance has to be alive before
    // the dialog opens. The destructor takes it out again, which keeps the scripts of one test
    // away from the next.
    CMashDialogScript() { Register(); }
    ~CMashDialogScript() override { Unregister(); }

protected:
    // A return other than wxID_NONE becomes the result of ShowModal without the modal loop
    // starting; wxID_NONE lets the dialog go ahead as usual, as happens here for other dialog
    // types. Calls can nest: a step dialog opened from the profile script enters here while the
    // profile's Run is still on the stack.
    int Enter(wxDialog* dlg) override
    {
        if (auto* p = dynamic_cast<CMashProfileDialog*>(dlg)) {
            ++profileRuns;
            return Run(*p, profile);
        }
        if (auto* s = dynamic_cast<CMashStepDialog*>(dlg)) {
            ++stepRuns;
            return Run(*s, step);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    template <class D>
    static int Run(D& d, const std::function<int(D&)>& script)
    {
        // Show rather than ShowModal, since calling ShowModal from here would come back into the
        // hook. The dialog has to be really on screen before the script runs, because the scripts
        // move the focus and take screenshots.
        d.Show();
        PumpUntil([&] { return d.IsShownOnScreen(); }, 2000);
        const int rc = script ? script(d) : int(wxID_CANCEL);
        d.Hide();
        return rc;
    }
};

// Goes through the editor's own checks, so wxID_OK is answered only when Ok() accepts the
// contents.
template <class D>
int PressOk(D& dlg)
{
    return dlg.Editor().Ok() ? int(wxID_OK) : int(wxID_NONE);
}

wxTextCtrl* Box(wxWindow* dlg, int id)
{
    auto* box = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(id));
    EXPECT_NE(box, nullptr) << id;
    return box;
}

// Types into a box as the user does: focus, text (one change event), then the focus moves on.
void TypeAndLeave(wxWindow* dlg, int id, const char* text, int nextId)
{
    wxTextCtrl* box = Box(dlg, id);
    if (!box)
        return;
    // The focus has to arrive first: without it, moving to the next control would raise no focus
    // loss on this box, and the reformatting the tests look for hangs on that.
    box->SetFocus();
    PumpUntil([&] { return box->HasFocus(); }, 500);
    box->SetValue(text);
    dlg->FindWindow(nextId)->SetFocus();
    // A condition that is never true keeps the events running for the full time, so the focus
    // change is handled before the caller reads the controls.
    PumpUntil([] { return false; }, 50);
}

// ProcessEvent runs the handler before it returns. When the handler opens a dialog, its script has
// finished by the time Activate is back, and callers may check the outcome at once. Press works
// the same way for buttons.
void Activate(wxListCtrl* list, int row)
{
    wxListEvent e(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    e.SetEventObject(list);
    e.m_itemIndex = row;
    list->GetEventHandler()->ProcessEvent(e);
}

void Press(wxWindow* button)
{
    wxCommandEvent e(wxEVT_BUTTON, button->GetId());
    e.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(e);
}

// Builds a profile of two infusion steps on the heap; the caller must hand it to a table or hold
// it in a smart pointer. Weights and water are in ounces: 160 is 10 lb of grain, and 320 and 160
// are 10 and 5 qt of water.
CMashProfile* MakeProfile()
{
    auto* p = new CMashProfile;
    p->SetName("Two Step Infusion");
    p->m_grainWeight = 160;
    p->m_grainTemp = 68;
    CopyToCharArray(p->m_notes, "Rest at 122 F, then raise.");
    const char* names[] = {"Protein Rest", "Saccharification"};
    const double temps[] = {122, 152};
    const double waters[] = {320, 160};
    for (int i = 0; i < 2; ++i) {
        auto* s = new CMashStep;
        s->SetName(names[i]);
        s->m_stepTemp = temps[i];
        s->m_infusionAmount = waters[i];
        s->m_stepTime = i == 0 ? 30 : 60;
        p->AddStep(s);
    }
    // Runs after both steps and the grain data are in place, so the calculation sees the complete
    // profile.
    p->RecalcSteps();
    return p;
}

// The options are shared by the whole process, so each test sets them afresh. The preset comes
// first and the single units after it, so that they win. The texts expected below, such as "1.50"
// and "10.00", hold only for quarts and pounds.
void UseUsUnits()
{
    COptions& o = GetOptions();
    ApplyUnitPreset(o, UNIT_PRESET_US);
    o.m_mashVolumeUnit = UNIT_QT;
    o.m_grainUnit = UNIT_LB;
    o.m_temperatureUnit = UNIT_F;
    o.m_mashStepRatioMode = 0;
}

}  // namespace

TEST(MashDialogs, ProfileFromItsListWithAStepEditedThroughTheRealControls)
{
    UseUsUnits();
    CMainFrame* frame = wxGetApp().StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = wxGetApp().GetDocument();
    CFolder* table = doc->GetTable(TYPE_MASH);
    ASSERT_NE(table, nullptr);
    CMashProfile* record = MakeProfile();
    table->Add(record);
    frame->SendCommand(kShowMashProfiles);
    PumpUntil([] { return false; }, 50);
    auto* view = dynamic_cast<CDbView*>(frame->GetMainView());
    ASSERT_NE(view, nullptr);
    CListModel& m = view->Model();
    // The row is looked up by the record's address, because its place depends on the sorting and
    // on what else the table holds.
    const int row = m.FindRow(record);
    ASSERT_GE(row, 0);
    const int nameCol = m.Columns()->FindColumn(FIELD_NAME);
    ASSERT_GE(nameCol, 0);
    // Index -1 addresses all rows: the old selection is cleared first, so that Properties acts on
    // this record alone.
    view->List()->SetItemState(-1, 0, wxLIST_STATE_SELECTED);
    view->List()->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                               wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    PumpUntil([&] { return m.GetPreviewedRow() == row; }, 1000);

    // The position of the column comes from the column set in the options, so it is searched for
    // instead of being fixed.
    const int tempCol = GetOptions().m_columnSets[CS_MASH_STEPS].FindColumn(530);
    ASSERT_GE(tempCol, 0);
    CMashDialogScript script;
    wxString stepRowBefore, stepRowAfter;
    script.step = [&](CMashStepDialog& dlg) {
        Screenshot("mash-step-editor");
        // The ratio counts the water of the earlier step too: 320 + 160 oz is 15 qt, over 10 lb of
        // grain gives 1.50.
        EXPECT_EQ(Box(&dlg, IDC_STEP_RATIO)->GetValue(), "1.50") << "the profile passes the grain weight";
        const wxString waterTemp = static_cast<wxStaticText*>(dlg.FindWindow(IDC_STEP_WATER_TEMP))->GetLabel();
        TypeAndLeave(&dlg, IDC_STEP_TEMP, "154.46", IDC_STEP_TIME);
        // Only the display is rounded. The record is checked for the full 154.46 at the end of the
        // test.
        EXPECT_EQ(Box(&dlg, IDC_STEP_TEMP)->GetValue(), "154.5");
        EXPECT_NE(static_cast<wxStaticText*>(dlg.FindWindow(IDC_STEP_WATER_TEMP))->GetLabel(), waterTemp);
        // The water as a ratio through the real radio button and box: 2 qt/lb of 10 lb.
        auto* byRatio = static_cast<wxRadioButton*>(dlg.FindWindow(IDC_STEP_BY_RATIO));
        // SetValue on a radio button raises no event in wxWidgets, so the click that switches the
        // dialog to ratio entry is sent separately.
        byRatio->SetValue(true);
        wxCommandEvent click(wxEVT_RADIOBUTTON, IDC_STEP_BY_RATIO);
        click.SetEventObject(byRatio);
        byRatio->GetEventHandler()->ProcessEvent(click);
        EXPECT_FALSE(Box(&dlg, IDC_STEP_AMOUNT)->IsEnabled());
        TypeAndLeave(&dlg, IDC_STEP_RATIO, "2", IDC_STEP_TIME);
        EXPECT_EQ(Box(&dlg, IDC_STEP_AMOUNT)->GetValue(), "10.00");  // 20 qt in all, 10 there
        EXPECT_EQ(Box(&dlg, IDC_STEP_RATIO)->GetValue(), "2.00");
        return PressOk(dlg);
    };
    script.profile = [&](CMashProfileDialog& dlg) {
        Screenshot("mash-profile-editor");
        auto* list = dynamic_cast<wxListCtrl*>(dlg.FindWindow(IDC_MASH_STEPS));
        EXPECT_NE(list, nullptr);
        if (!list)
            return int(wxID_CANCEL);
        EXPECT_EQ(list->GetItemCount(), 2);
        EXPECT_TRUE(dlg.FindWindow(IDC_MASH_GRAIN_WEIGHT)->IsEnabled());
        stepRowBefore = list->GetItemText(1, tempCol);
        // The step dialog opens, runs script.step and closes inside this call, so the row text
        // read next already shows the edit.
        Activate(list, 1);  // a double click on the second step
        stepRowAfter = list->GetItemText(1, tempCol);
        EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
        Box(&dlg, FIELD_NAME)->SetValue("Two Step, Hotter");
        Screenshot("mash-profile-after-step");
        return PressOk(dlg);
    };
    EXPECT_TRUE(view->OnCommand(ID_PROPERTIES));
    EXPECT_EQ(script.profileRuns, 1);
    EXPECT_EQ(script.stepRuns, 1);
    EXPECT_NE(stepRowAfter, stepRowBefore);
    PumpUntil([] { return false; }, 50);

    // The new name can move the row in a sorted list, hence the second search. The record keeps
    // its address, since the edit is written into the same object.
    const int newRow = m.FindRow(record);
    ASSERT_GE(newRow, 0);
    EXPECT_EQ(view->List()->OnGetItemText(newRow, nameCol), "Two Step, Hotter");
    const CMashStep* edited = record->GetStep(1);
    ASSERT_NE(edited, nullptr);
    EXPECT_DOUBLE_EQ(edited->m_stepTemp, 154.46);
    // Ratio 2 over 10 lb asks for 20 qt; less the 10 qt of the first step that leaves 10 qt, or
    // 320 oz, where the step began with 160.
    EXPECT_DOUBLE_EQ(edited->m_infusionAmount, 320);
    EXPECT_NE(GetOptions().m_mashStepRatioMode, 0);
    // Choosing the ratio in the dialog also changed the shared option, so it is put back for the
    // tests that follow.
    GetOptions().m_mashStepRatioMode = 0;
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}

TEST(MashDialogs, TheRecipeEditorOpensTheStepDialogAndTheProfileInRecipeMode)
{
    UseUsUnits();
    CMaltquillApp& app = wxGetApp();
    CMainFrame* frame = app.StartDocument("");
    ASSERT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen(); }));
    CMaltquillDoc* doc = app.GetDocument();
    auto* record = new CRecipe;
    record->SetName("Mashed Pale");
    record->m_brewType = BREW_ALL_GRAIN;
    auto* malt = new CGrain;
    malt->SetName("Pale Malt");
    malt->m_amount = 160;
    malt->m_inventoryFlag = 0;
    record->m_ingredients.Add(malt);
    std::unique_ptr<CMashProfile> mash(MakeProfile());
    // The recipe holds its mash by value, so the steps are copied in and the temporary profile is
    // freed by its smart pointer.
    record->m_mash.CopyFrom(mash.get());
    doc->m_recipeTable.Add(record);
    GetOptions().m_confirmRecipeClose = 0;

    g_recipeEditHook(record);
    // The editor view need not be there when the hook returns, so the test pumps events until the
    // main pane is a recipe editor.
    ASSERT_TRUE(PumpUntil([&] { return dynamic_cast<CRecipeEditorView*>(frame->GetMainView()); }));
    auto* view = dynamic_cast<CRecipeEditorView*>(frame->GetMainView());
    CRecipeEditorPanel& form = view->Form();
    auto* steps = dynamic_cast<wxListCtrl*>(form.Control(555));
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->GetItemCount(), 2);
    ASSERT_TRUE(form.Control(565)->IsEnabled());

    CMashDialogScript script;
    script.step = [&](CMashStepDialog& dlg) {
        EXPECT_EQ(dlg.Editor().Context().grainWeight, 160);
        TypeAndLeave(&dlg, FIELD_NAME, "Mash Out", IDC_STEP_TEMP);
        // In this mode the amount box takes quarts: 2 qt is stored as 64 oz, which is checked
        // below.
        TypeAndLeave(&dlg, IDC_STEP_AMOUNT, "2", IDC_STEP_TEMP);
        TypeAndLeave(&dlg, IDC_STEP_TEMP, "168", IDC_STEP_TIME);
        Screenshot("recipe-mash-step");
        return PressOk(dlg);
    };
    Press(form.Control(565));
    EXPECT_EQ(script.stepRuns, 1);
    PumpUntil([] { return false; }, 50);
    EXPECT_EQ(steps->GetItemCount(), 3);
    // This is the editor's own copy of the recipe. The steps reach the table's record only when
    // the editor is left.
    CMashProfile& working = view->Editor().Recipe().m_mash;
    ASSERT_EQ(working.GetStepCount(), 3);
    EXPECT_EQ(ReadCharArray(working.GetStep(2)->m_name), "Mash Out");
    EXPECT_DOUBLE_EQ(working.GetStep(2)->m_infusionAmount, 64);

    // A double click on the first step: the step dialog on it.
    script.step = [&](CMashStepDialog& dlg) {
        EXPECT_EQ(Box(&dlg, FIELD_NAME)->GetValue(), "Protein Rest");
        TypeAndLeave(&dlg, IDC_STEP_TIME, "20", IDC_STEP_TEMP);
        return PressOk(dlg);
    };
    Activate(steps, 0);
    // The counter runs on from the Add Step dialog, as the same script object serves both.
    EXPECT_EQ(script.stepRuns, 2);
    EXPECT_EQ(working.GetStep(0)->m_stepTime, 20);

    // Details: the profile dialog in recipe mode, where the grain weight is the recipe's.
    script.profile = [&](CMashProfileDialog& dlg) {
        EXPECT_TRUE(dlg.Editor().IsRecipeMode());
        EXPECT_FALSE(dlg.FindWindow(IDC_MASH_GRAIN_WEIGHT)->IsEnabled());
        // Three steps, so the dialog was given the working copy with the added step and not the
        // stored recipe, which still has two.
        EXPECT_EQ(dynamic_cast<wxListCtrl*>(dlg.FindWindow(IDC_MASH_STEPS))->GetItemCount(), 3);
        return int(wxID_CANCEL);
    };
    Press(form.Control(568));
    EXPECT_EQ(script.profileRuns, 1);
    EXPECT_EQ(working.GetStepCount(), 3);

    // Leaving writes the steps into the recipe.
    Press(form.Control(1));
    PumpUntil([] { return false; }, 100);
    // Checked on the stored record, since the editor with its working copy has been left.
    EXPECT_EQ(record->m_mash.GetStepCount(), 3);
    frame->Destroy();
    PumpUntil([] { return false; }, 50);
}

namespace {

// The profile's block comes first, then one block per step, so two steps give three entries.
// Comparing the lists thus also notices an added, removed or reordered step.
std::vector<std::vector<uint8_t>> BytesOf(const CMashProfile& p)
{
    std::vector<std::vector<uint8_t>> out{p.GetBlockBytes()};
    for (int i = 0; i < p.GetStepCount(); ++i)
        out.push_back(p.GetStep(i)->GetBlockBytes());
    return out;
}

}  // namespace

// Edit of a profile and of a step on its own: Cancel after edits gives nothing back, OK
// without edits a clone with the same bytes, whatever the ratio setting.
TEST(MashDialogs, EditCancelsOrGivesAnIdenticalClone)
{
    UseUsUnits();
    std::unique_ptr<CMashProfile> profile(MakeProfile());
    profile->m_ph = 5.37;
    // Set after MakeProfile has recalculated, so the value need not agree with the other fields.
    // The identical bytes expected after OK show that an untouched dialog does not recompute it.
    profile->GetStep(0)->m_infusionTemp = 160.123;  // as an older program computed it
    const auto before = BytesOf(*profile);
    CMashStep step;
    step.CopyFrom(profile->GetStep(1));
    const auto stepBefore = step.GetBlockBytes();
    // The ratio setting decides which water box is the input, so the round trip is tried in both
    // modes.
    for (int ratio : {0, 1}) {
        GetOptions().m_mashStepRatioMode = ratio;
        CMashDialogScript script;
        script.profile = [](CMashProfileDialog& dlg) {
            Box(&dlg, FIELD_NAME)->SetValue("Changed");
            Press(dlg.FindWindow(IDC_MASH_DELETE_STEP));
            return int(wxID_CANCEL);
        };
        script.step = [](CMashStepDialog& dlg) {
            Box(&dlg, IDC_STEP_AMOUNT)->SetValue("30");
            return int(wxID_CANCEL);
        };
        // Edit hands its result to the caller, so the temporary smart pointer would free a clone
        // if one came back.
        EXPECT_EQ(std::unique_ptr<CDbItem>(profile->Edit(nullptr)), nullptr);
        EXPECT_EQ(std::unique_ptr<CDbItem>(step.Edit(nullptr)), nullptr);
        script.profile = [](CMashProfileDialog& dlg) { return PressOk(dlg); };
        script.step = [](CMashStepDialog& dlg) { return PressOk(dlg); };
        std::unique_ptr<CDbItem> sameProfile(profile->Edit(nullptr));
        std::unique_ptr<CDbItem> sameStep(step.Edit(nullptr));
        // Each pass has a fresh script, so two runs are the cancelled dialog and the accepted one.
        EXPECT_EQ(script.profileRuns, 2);
        EXPECT_EQ(script.stepRuns, 2);
        ASSERT_NE(sameProfile, nullptr);
        ASSERT_NE(sameStep, nullptr);
        EXPECT_EQ(BytesOf(*static_cast<CMashProfile*>(sameProfile.get())), before) << ratio;
        EXPECT_EQ(sameStep->GetBlockBytes(), stepBefore) << ratio;
        // The originals must be untouched after both answers: OK delivers its result in the clone
        // alone.
        EXPECT_EQ(BytesOf(*profile), before);
        EXPECT_EQ(step.GetBlockBytes(), stepBefore);
    }
    GetOptions().m_mashStepRatioMode = 0;
}
