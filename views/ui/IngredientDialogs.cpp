#include "views/ui/IngredientDialogs.h"

#include <wx/app.h>

#include "views/EditorCycle.h"
#include "views/IngredientEditors.h"
#include "views/StyleNoteEditors.h"

namespace {

template <class T, class Editor>
void RegisterTableDialog(int type, int dialogId, const char* title)
{
    RegisterEditorOf<T>(type, [dialogId, title](T& working, CMaltquillDoc*) {
        CTableDialog<T, Editor> dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, dialogId, title, working);
        return dlg.ShowModal() == wxID_OK;
    });
}

const bool kIngredientEditorsRegistered = [] {
    RegisterTableDialog<CHops, CHopEditor>(TYPE_HOPS, IDD_HOPS, "Hops");
    RegisterTableDialog<CMisc, CMiscEditor>(TYPE_MISC, IDD_MISC, "Miscellaneous");
    RegisterTableDialog<CYeast, CYeastEditor>(TYPE_YEAST, IDD_YEAST, "Yeast");
    RegisterTableDialog<CWater, CWaterEditor>(TYPE_WATER, IDD_WATER, "Water Profile");
    RegisterTableDialog<CStyle, CStyleEditor>(TYPE_STYLE, IDD_STYLE, "Style");
    RegisterTableDialog<CNote, CNoteEditor>(TYPE_NOTES, IDD_NOTE, "Note");
    return true;
}();

}  // namespace
