// The recipe editor as a main view of the main window: the editor window, its presenter on a
// working copy, the document operations, and the nested dialogs: the item chooser (through the
// hook its dialog installs), the item editors (through the editor registry), the adjustment,
// scale, efficiency and conversion dialogs and the Name dialog. A dialog that is not there is
// reported missing, so the buttons and menu entries that open it are disabled.
#pragma once

#include <memory>

#include <wx/panel.h>

#include "app/ui/ViewFactory.h"
#include "tools/RecipeDialogHost.h"
#include "tools/RecipeDocument.h"
#include "tools/RecipeEditor.h"

class CRecipeEditorPanel;

class CRecipeEditorView : public wxPanel, public IMainView, private IRecipeEditorDialogs {
public:
    CRecipeEditorView(wxWindow* parent, const ViewContext& ctx);
    ~CRecipeEditorView() override;

    CRecipeEditor& Editor() const { return *m_editor; }
    CRecipeEditorPanel& Form() const { return *m_panel; }

    // IMainView
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandUi& ui) override;
    bool IsRecipeEditor() const override { return true; }
    CDbItem* WriteBack() override;

private:
    // IRecipeEditorDialogs
    bool Has(Dialog dialog) const override;
    std::unique_ptr<CDbItem> Choose(int chooserId, std::unique_ptr<CDbItem> start, double batchVolume,
                                    double& chosenVolume) override;
    std::unique_ptr<CDbItem> EditItem(const CDbItem& item, bool recipeMode) override;
    bool EditMashStep(CMashStep& step, const MashStepContext& context) override;
    bool Scale(CRecipe& recipe) override;
    bool AdjustValue(int which, CRecipe& recipe, double, const std::string&) override;
    bool AdjustColor(CRecipe& clone) override;
    bool Convert(CRecipe& recipe) override;
    bool EfficiencyDetails(CRecipe& recipe) override;
    bool AskName(std::string& name) override;
    bool PrintItem(const CRecipe& recipe) override;
    bool PreviewItem(const CRecipe& recipe) override;
    void PreviewBrewSheet(const CRecipe& recipe) override;
    void PrintForm(const std::string& title, const std::vector<CFormPrintRow>& rows, bool preview) override;
    void NavigateBack() override;
    void ShowHelp(int context) override;

    CMainFrame* m_frame;
    CMaltquillDoc* m_doc;
    std::unique_ptr<CProgramDialogHost> m_dialogHost;
    std::unique_ptr<CDocRecipeDocument> m_document;
    std::unique_ptr<CRecipeEditor> m_editor;
    CRecipeEditorPanel* m_panel = nullptr;
    bool m_written = false;
};
