/*
 * Registers a CTableDialog as the editor of each record kind here, during static initialization.
 * Each registered function builds its dialog on the working record when an edit starts, runs it
 * modally and returns true on OK. The shopping item is registered separately because its editor
 * also needs the document and a chooser.
 */
#include "views/ui/IngredientDialogs.h"

#include <wx/app.h>

#include "views/EditorCycle.h"
#include "views/EquipmentEditor.h"
#include "views/IngredientEditors.h"
#include "views/ShoppingItemEditor.h"
#include "views/StyleNoteEditors.h"
#include "views/ui/ChooserDialog.h"

namespace {

// The title is captured as a bare pointer and read each time the dialog opens, so callers have to
// pass text that lives as long as the program, such as a string literal.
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
    RegisterTableDialog<CEquipment, CEquipmentEditor>(TYPE_EQUIPMENT, IDD_EQUIPMENT, "Equipment");
    // The shopping item editor fills its entry from the document's tables through the chooser.
    RegisterEditorOf<CShoppingItem>(TYPE_SHOPPING, [](CShoppingItem& working, CMaltquillDoc* doc) {
        CTableDialog<CShoppingItem, CShoppingItemEditor> dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                                                             IDD_SHOPPING_ITEM, "Shopping Item", working);
        // The dialog's constructor has already loaded the fields by this point, so the editor's
        // first Load runs without a document or chooser. Both are set before ShowModal, so they
        // are in place once the user can press anything.
        dlg.GetEditor().SetDocument(doc);
        dlg.GetEditor().SetChooser([&dlg, doc](int templateId, CFolder* source, std::unique_ptr<CDbItem> start,
                                               std::unique_ptr<CItemFilter> filter) {
            return RunItemChooser(&dlg, doc, templateId, source, std::move(start), std::move(filter));
        });
        return dlg.ShowModal() == wxID_OK;
    });
    return true;
}();

}  // namespace
