// The "Mash Step" and "Mash Profile" dialogs, built from the editors' field tables
// (views/MashEditors.h). The step dialog adds the water block the table cannot describe: the
// two radio buttons that choose between an amount and a water/grain ratio, the ratio box, the
// infusion water temperature and the error line. The profile dialog adds the step list and its
// buttons; a double click (or Enter) on a step edits it in the step dialog. Both register as
// the editors of their record kinds, so Edit of a profile or of a step opens them.
#pragma once

#include <wx/dialog.h>

#include "views/MashEditors.h"
#include "views/ui/WxForm.h"

class CMashStepDialog : public wxDialog {
public:
    CMashStepDialog(wxWindow* parent, CMashStep& working, const CMashStepContext& context = {});
    CMashStepEditor& Editor() { return m_editor; }
    CWxForm& Form() { return m_form; }

private:
    void OnOk(wxCommandEvent& e);

    CMashStepEditor m_editor;
    CWxForm m_form;
};

class CMashProfileDialog : public wxDialog {
public:
    CMashProfileDialog(wxWindow* parent, CMashProfile& working, bool recipeMode = false);
    CMashProfileEditor& Editor() { return m_editor; }
    CWxForm& Form() { return m_form; }

private:
    void OnOk(wxCommandEvent& e);

    CMashProfileEditor m_editor;
    CWxForm m_form;
};

// The dialogs run modally on a working copy; true on OK (the working copy holds the edits).
bool RunMashStepDialog(wxWindow* parent, CMashStep& step, const CMashStepContext& context);
bool RunMashProfileDialog(wxWindow* parent, CMashProfile& profile, bool recipeMode);
