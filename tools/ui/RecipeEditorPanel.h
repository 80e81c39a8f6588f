// The recipe editor's window: a scrolled form of real controls whose ids are the field ids,
// laid out in two columns of groups when the window is wide and in one when it is narrow. The
// shared wx form maps the passive form onto the controls and forwards the user's actions;
// this window adds the two virtual lists (the ingredients with several rows selected) and
// the colour swatch. Every rule lives in the presenter (tools/RecipeEditor.h).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/scrolwin.h>

#include "tools/RecipeEditorHost.h"
#include "views/ui/WxForm.h"

class wxFlexGridSizer;
class wxListCtrl;
class wxPanel;
class wxSizer;
class wxStaticBoxSizer;
class wxWindow;

class CRecipeEditorPanel : public wxScrolledWindow, public IRecipeForm {
public:
    // Client widths above this get the wide layout (two columns of groups), when the two
    // columns fit in them.
    static constexpr int kWideLayoutWidth = 1000;

    explicit CRecipeEditorPanel(wxWindow* parent);
    ~CRecipeEditorPanel() override;

    // Where user actions go (the presenter), and where a double click on a list row goes.
    void SetEvents(IFormEvents* events);
    void SetActivateHandler(std::function<void(int list, int row)> handler) { m_activate = std::move(handler); }
    // The hover tip of an ingredient row.
    void SetTipProvider(std::function<std::string(int row)> provider) { m_tip = std::move(provider); }

    // The widths of both lists' columns into their column sets (the ingredient list's set
    // and the settings' mash-step set), in hundredths of the lists' character cell; the lists
    // are built at the widths those sets hold.
    void SaveColumnWidths();

    // The control of an id, or null.
    wxWindow* Control(int id) const;
    bool IsWideLayout() const { return m_wide; }
    // The window that shows a list's rows (it gets the mouse over them), or null.
    wxWindow* ListRowsWindow(int id) const;

    // IForm
    bool HasControl(int id) const override;
    std::string GetText(int id) const override;
    void SetText(int id, const std::string& text) override;
    void FillChoice(int id, const std::vector<std::string>& entries) override;
    int GetChoice(int id) const override;
    void SetChoice(int id, int index) override;
    bool GetCheck(int id) const override;
    void SetCheck(int id, bool checked) override;
    int32_t GetDate(int id) const override;
    void SetDate(int id, int32_t time) override;
    void Enable(int id, bool enabled) override;
    void Show(int id, bool shown) override;
    void SetBold(int id, bool bold) override;
    void SetLabel(int id, const std::string& text) override;
    void Focus(int id) override;
    void FillList(int id, const std::vector<std::vector<std::string>>& rows) override;
    int GetListSelection(int id) const override;
    void SetListSelection(int id, int row) override;
    // IRecipeForm
    std::vector<int> GetListSelections(int id) const override;
    void SetListSelections(int id, const std::vector<int>& rows, int focus) override;
    void SetSwatch(int id, ColorRef color) override;

private:
    class RowList;

    void Build();
    void ArrangeForWidth(int width);
    wxWindow* Add(wxWindow* w);
    wxStaticBoxSizer* Group(int id, const char* caption);
    void AddEdit(wxSizer* grid, wxWindow* parent, int id, const char* caption, int unitLabel = 0,
                 long style = 0);
    void AddOutput(wxSizer* grid, wxWindow* parent, int id, const char* caption, int captionId = 0);
    void AddChoice(wxSizer* grid, wxWindow* parent, int id, const char* caption);
    void AddButton(wxSizer* row, wxWindow* parent, int id, const char* caption);
    void AddCheck(wxSizer* grid, wxWindow* parent, int id, const char* caption);

    CWxForm m_form;  // the controls behind the passive form, found by id
    IFormEvents* m_events = nullptr;
    std::function<void(int, int)> m_activate;
    std::function<std::string(int)> m_tip;
    int m_tipRow = -1;
    wxFlexGridSizer* m_groups = nullptr;
    bool m_wide = true;
    bool m_filling = false;  // programmatic list changes raise no selection events
};
