// The style and note editors: field tables and their rules on the common form machinery. The
// style's colour limits are exchanged in the display colour unit both ways; a note never
// starts after it ends, and only the dates that apply to its kind are enabled.
#pragma once

#include "records/Note.h"
#include "records/Style.h"
#include "views/FormPresenter.h"

enum StyleNoteDialogIds : int {
    IDD_STYLE = 255,
    IDD_NOTE = 940,
    IDC_STYLE_NUMBER = 236,
    IDC_STYLE_LETTER = 252,
    IDC_STYLE_MIN_COLOR = 238,
    IDC_STYLE_MAX_COLOR = 237,
    IDC_STYLE_OG_UNIT = 142,
    IDC_STYLE_FG_UNIT = 143,
    IDC_STYLE_COLOR_UNIT = 144,
    IDC_NOTE_DESCRIPTION = 504,
    IDC_NOTE_PRIORITY = 941,
    IDC_NOTE_START = 942,
    IDC_NOTE_END = 943,
};

// The letters a style can have: "", "A".."Z", "1".."20" (1-based like every name list).
const char* const* StyleLetterNames();

const CFieldTable<CStyle>& StyleEditorTable();
const CFieldTable<CNote>& NoteEditorTable();

class CStyleEditor : public CFormPresenter<CStyle> {
public:
    explicit CStyleEditor(CStyle& working);
};

class CNoteEditor : public CFormPresenter<CNote> {
public:
    explicit CNoteEditor(CNote& working);
    void OnChoiceChanged(int id) override;

protected:
    void OnLoaded() override;
    FormCheck OnSave() override;

private:
    void EnableDates();
};
