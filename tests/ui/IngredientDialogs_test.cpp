// The hop, misc, yeast and water dialogs on a private X server: Edit of each record kind opens
// its dialog built from the field table; a name typed into the real control and OK give back a
// clone with that name, OK without edits a byte-identical clone, Cancel nothing.
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include <wx/textctrl.h>

#include "model/Options.h"
#include "model/Units.h"
#include "platform/Text1252.h"
#include "ui/UiTest.h"
#include "views/IngredientEditors.h"
#include "views/StyleNoteEditors.h"
#include "views/ui/IngredientDialogs.h"

namespace {


template <class T, class E>
using CDialogScript = CShownDialogScript<CTableDialog<T, E>>;

template <class T, class E>
void CheckDialog(T record, const char* shot, int nameId = FIELD_NAME)
{
    record.SetName("Before");
    const auto bytes = record.GetBlockBytes();
    for (int answer : {wxID_CANCEL, wxID_OK, wxID_APPLY}) {
        CDialogScript<T, E> script([&](CTableDialog<T, E>& dlg) {
            if (answer == wxID_APPLY && shot)
                Screenshot(shot);
            auto* name = dynamic_cast<wxTextCtrl*>(dlg.FindWindow(nameId));
            EXPECT_NE(name, nullptr);
            if (answer != wxID_OK && name)
                name->SetValue("After");  // typed: raises the change event
            if (answer == wxID_CANCEL)
                return int(wxID_CANCEL);
            return dlg.GetEditor().Ok() ? int(wxID_OK) : int(wxID_NONE);
        });
        std::unique_ptr<CDbItem> result(record.Edit(nullptr));
        EXPECT_EQ(script.runs, 1);
        EXPECT_EQ(record.GetBlockBytes(), bytes);
        if (answer == wxID_CANCEL) {
            EXPECT_EQ(result, nullptr);
        } else if (answer == wxID_OK) {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->GetBlockBytes(), bytes);
        } else {
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(ReadCharArray(static_cast<T*>(result.get())->m_name), "After");
        }
    }
}

}  // namespace

TEST(IngredientDialogs, EachKindOpensItsDialogAndOkOrCancelGiveTheClone)
{
    GetOptions().m_hopUnit = UNIT_GM;
    CHops hop;
    hop.m_boilTime = 60;
    hop.m_amount = 1.2345;
    CheckDialog<CHops, CHopEditor>(hop, "hop-editor");
    CMisc misc;
    misc.m_amount = 1.2345;
    CheckDialog<CMisc, CMiscEditor>(misc, "misc-editor");
    CYeast yeast;
    yeast.m_minTemperature = 64.3;
    CheckDialog<CYeast, CYeastEditor>(yeast, "yeast-editor");
    CWater water;
    water.m_gypsum = 0.0123;
    CheckDialog<CWater, CWaterEditor>(water, "water-editor");
    CStyle style;
    style.m_minColor = 4.37;
    CheckDialog<CStyle, CStyleEditor>(style, "style-editor", 251);
    CNote note;
    note.m_kind = NOTE_KIND_TASK;
    note.m_text = "first\r\nsecond";
    CheckDialog<CNote, CNoteEditor>(note, "note-editor");
}
