// CGrainDialog: the fermentable editor ("Grain, Extracts, Sugars"), built from the editor's
// field table: the general values on the left, the grain-only values, the late-extract box
// and the hopped-extract box on the right, the notes below. The presenter (CGrainEditor)
// does everything else; OK closes only when its checks pass. Registered as the editor of the
// fermentable kind, so CDbItem::Edit of any fermentable opens it.
#pragma once

#include <wx/dialog.h>

#include "views/GrainEditor.h"
#include "views/ui/WxForm.h"

class CGrainDialog : public wxDialog {
public:
    CGrainDialog(wxWindow* parent, CGrain& working);

    CGrainEditor& Editor() { return m_editor; }
    CWxForm& Form() { return m_form; }

private:
    void OnOk(wxCommandEvent& e);

    CGrainEditor m_editor;
    CWxForm m_form;
};
