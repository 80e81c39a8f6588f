// The recipe editor's printing and help through its host: the form is saved first, the report
// goes through the main window when it can, else the form prints as its rows; the brew sheet;
// Help and F1 both ask for the recipe editor's page; none of them is locked out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/Options.h"
#include "recipe/Recipe.h"
#include "records/Hops.h"
#include "support/FakeForm.h"
#include "tools/RecipeEditor.h"

using namespace recipe_form;

namespace {

class PrintForm : public IRecipeForm {
public:
    FakeForm f;
    std::vector<int> selected;
    // The controls are taken from the editor's own field table, so a row added there appears on
    // this form too. A unit label id of 0 means the row has none. The ids added after the loop are
    // extra controls beside the table's rows.
    PrintForm()
    {
        for (const auto& row : RecipeEditorFieldTable().Rows()) {
            f.AddControls({row.spec.id});
            if (row.spec.unitLabel)
                f.AddControls({row.spec.unitLabel});
        }
        f.AddControls({247, 555, 1, 777, 912, 9});
    }
    bool HasControl(int id) const override { return f.HasControl(id); }
    std::string GetText(int id) const override { return f.GetText(id); }
    void SetText(int id, const std::string& t) override { f.SetText(id, t); }
    void FillChoice(int id, const std::vector<std::string>& e) override { f.FillChoice(id, e); }
    int GetChoice(int id) const override { return f.GetChoice(id); }
    void SetChoice(int id, int i) override { f.SetChoice(id, i); }
    bool GetCheck(int id) const override { return f.GetCheck(id); }
    void SetCheck(int id, bool c) override { f.SetCheck(id, c); }
    int32_t GetDate(int id) const override { return f.GetDate(id); }
    void SetDate(int id, int32_t t) override { f.SetDate(id, t); }
    void Enable(int id, bool e) override { f.Enable(id, e); }
    void Show(int id, bool s) override { f.Show(id, s); }
    void SetBold(int id, bool b) override { f.SetBold(id, b); }
    void SetLabel(int id, const std::string& t) override { f.SetLabel(id, t); }
    void Focus(int id) override { f.Focus(id); }
    bool IsEnabled(int id) const override { return f.IsEnabled(id); }
    bool IsShown(int id) const override { return f.IsShown(id); }
    void FillList(int id, const std::vector<std::vector<std::string>>& r) override { f.FillList(id, r); }
    int GetListSelection(int id) const override { return f.GetListSelection(id); }
    void SetListSelection(int id, int row) override { f.SetListSelection(id, row); }
    // One selection serves all lists: the id is ignored here and in SetListSelections, so a test
    // cannot give two lists different selections.
    std::vector<int> GetListSelections(int) const override { return selected; }
    void SetListSelections(int, const std::vector<int>& rows, int) override { selected = rows; }
    void SetSwatch(int, ColorRef) override {}
};

class PrintDocument : public IRecipeDocument {
public:
    // Makes the folder delete its recipes, which lets the fixture release its recipe into it.
    PrintDocument() { recipes.m_ownsItems = 1; }
    CFolder* RecipeTable() override { return &recipes; }
    // Only recipes have a table in this document; a request for another type gets null.
    CFolder* TableOf(int type) override { return type == TYPE_RECIPE ? &recipes : nullptr; }
    bool Contains(CFolder* table, const CDbItem* record) override { return table->IndexOf(record) >= 0; }
    CDbItem* Add(CFolder*, int, const CDbItem&) override { return nullptr; }
    void Replace(CFolder*, int, CDbItem*, std::unique_ptr<CDbItem>) override {}
    void AddToShoppingList(std::unique_ptr<CRecipe>) override {}
    void RemoveFromInventory(std::unique_ptr<CRecipe>, CFolder*) override {}
    CFolder recipes;
};

// Records what the editor asks of its host's printing and help.
class PrintDialogs : public IRecipeEditorDialogs {
public:
    // What PrintItem and PreviewItem return. False means the report could not be used, and the
    // editor then falls back to PrintForm.
    bool reportPath = true;
    // Makes Has deny printing alone; every other dialog is still reported as present.
    bool hasPrint = true;
    std::vector<std::string> calls;
    // Replaced at each PrintForm call, so it holds the rows of the latest one.
    std::vector<CFormPrintRow> formRows;

    bool Has(Dialog d) const override { return d != kPrint || hasPrint; }
    std::unique_ptr<CDbItem> Choose(int, std::unique_ptr<CDbItem>, double, double&) override { return nullptr; }
    std::unique_ptr<CDbItem> EditItem(const CDbItem&, bool) override { return nullptr; }
    bool EditMashStep(CMashStep&, const MashStepContext&) override { return false; }
    bool Scale(CRecipe&) override { return false; }
    bool AdjustValue(int, CRecipe&, double, const std::string&) override { return false; }
    bool AdjustColor(CRecipe&) override { return false; }
    bool Convert(CRecipe&) override { return false; }
    bool EfficiencyDetails(CRecipe&) override { return false; }
    bool AskName(std::string&) override { return false; }
    bool PrintItem(const CRecipe& r) override
    {
        // Logged before the result is returned, so an attempt that fails is in the log as well,
        // ahead of the fallback that follows it.
        calls.push_back("report print " + r.GetName());
        return reportPath;
    }
    bool PreviewItem(const CRecipe& r) override
    {
        calls.push_back("report preview " + r.GetName());
        return reportPath;
    }
    void PreviewBrewSheet(const CRecipe& r) override { calls.push_back("brew sheet " + r.GetName()); }
    void PrintForm(const std::string& title, const std::vector<CFormPrintRow>& rows, bool preview) override
    {
        calls.push_back(std::string(preview ? "form preview " : "form print ") + title);
        formRows = rows;
    }
    void NavigateBack() override {}
    void ShowHelp(int context) override { calls.push_back("help " + std::to_string(context)); }
};

// The editor is declared last and is therefore destroyed first, while the document, dialogs and
// form it was given still exist.
struct Editor {
    PrintDocument doc;
    PrintDialogs dialogs;
    PrintForm form;
    CRecipe* record = nullptr;
    std::unique_ptr<CRecipeEditor> editor;

    Editor()
    {
        auto r = std::make_unique<CRecipe>();
        // The angle bracket shows that a name reaches the log and the printed rows unchanged, with
        // no escaping.
        r->SetName("Pale<Ale");
        r->m_brewType = BREW_ALL_GRAIN;
        auto* h = new CHops;
        h->SetName("Cascade");
        h->m_amount = 1;
        h->m_boilTime = 60;
        r->m_ingredients.Add(h);
        // The plain pointer is taken before release hands the recipe to the folder, and stays
        // valid as long as the folder keeps it.
        record = r.get();
        doc.recipes.Add(r.release());
        editor = std::make_unique<CRecipeEditor>(doc, dialogs, nullptr, record, *record);
        // Events are connected before Open, so the editor already receives them when it fills the
        // form.
        form.f.SetEvents(editor.get());
        editor->Open(&form);
    }
};

}  // namespace

TEST(RecipeEditorPrint, TheSavedWorkingCopyGoesThroughTheReportPath)
{
    Editor e;
    // Typed without leaving the field, so each command has to collect the form's text into the
    // working copy before it passes the recipe on.
    e.form.f.Type(FIELD_NAME, "Best Bitter");  // typed, not yet saved
    EXPECT_TRUE(e.editor->OnCommand(57607));
    EXPECT_TRUE(e.editor->OnCommand(57609));
    EXPECT_TRUE(e.editor->OnCommand(584));
    const std::vector<std::string> expected = {"report print Best Bitter", "report preview Best Bitter",
                                               "brew sheet Best Bitter"};
    EXPECT_EQ(e.dialogs.calls, expected);
    // The table record is not touched by printing.
    EXPECT_EQ(e.record->GetName(), "Pale<Ale");
}

TEST(RecipeEditorPrint, WithoutTheReportPathTheFormPrintsAsItsRows)
{
    Editor e;
    e.dialogs.reportPath = false;
    e.editor->OnCommand(57607);
    e.editor->OnCommand(57609);
    // Two commands give four entries: each tries the report first and, on being told false, prints
    // or previews the form.
    const std::vector<std::string> expected = {"report print Pale<Ale", "form print Pale<Ale",
                                               "report preview Pale<Ale", "form preview Pale<Ale"};
    EXPECT_EQ(e.dialogs.calls, expected);
    // The table's rows with the working copy's values, then the ingredients as listed.
    const std::vector<CFormPrintRow>& rows = e.dialogs.formRows;
    bool name = false;
    // The row count stands for "not found", as no index can equal it.
    size_t ingredients = rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].value == "Pale<Ale")
            name = true;
        if (rows[i].kind == CFormPrintRow::GROUP && rows[i].label == "Ingredients")
            ingredients = i;
    }
    EXPECT_TRUE(name);
    // Must be an ASSERT, because the next line reads that row. If the heading is missing, count +
    // 1 is not below the count, and the test ends here.
    ASSERT_LT(ingredients + 1, rows.size());
    const CFormPrintRow& hop = rows[ingredients + 1];
    // Label and value are searched together, so the check does not depend on which of them carries
    // the hop's name.
    EXPECT_NE((hop.label + " " + hop.value).find("Cascade"), std::string::npos);
    // The heading and one hop close the list: with the heading at index 20, the hop is at 21 and
    // the size is 22.
    EXPECT_EQ(rows.size(), ingredients + 2);  // one ingredient
}

TEST(RecipeEditorPrint, HelpAndF1AskForTheEditorsPageAndNothingIsLockedOut)
{
    Editor e;
    e.editor->OnCommand(kHelp);
    e.editor->OnCommand(57670);  // F1: the Help command while the editor is the main view
    // Both ids lead to the same help context, so the log holds it twice.
    const std::vector<std::string> expected = {"help 285", "help 285"};
    EXPECT_EQ(e.dialogs.calls, expected);

    e.editor->ToggleLock();
    // The cast keeps all elements int, as a braced list in a range-based for needs one element
    // type.
    for (int id : {57607, 57609, 584, 57670, int(kHelp)})
        EXPECT_TRUE(e.editor->IsCommandEnabled(id)) << id;

    // A host that cannot print at all: the print commands are off, help stays.
    e.dialogs.hasPrint = false;
    for (int id : {57607, 57609, 584})
        EXPECT_FALSE(e.editor->IsCommandEnabled(id)) << id;
    EXPECT_TRUE(e.editor->IsCommandEnabled(57670));
}
