/*
 * Builds the row tables of the style and note forms, each on first use, and adds the rules a table
 * cannot express. The style letter is stored as text but edited as a choice, so one static list
 * supplies both the names on offer and the lookup between text and 1-based index. The style editor
 * needs nothing beyond its table. The note editor sets its date rows when the form is loaded and
 * when the type changes, and puts the two dates in order on save.
 */
#include "views/StyleNoteEditors.h"

#include <cstring>
#include <string>
#include <vector>

#include "model/Options.h"

namespace {

// Owns the letter texts and an array of C strings pointing into them. The texts must not change
// after construction, and a copy of the object would still point into the original.
struct LetterList {
    std::vector<std::string> texts;
    std::vector<const char*> names;
    LetterList()
    {
        // The empty text is a real choice, a style without a letter. With 26 letters and 20
        // numbers it makes 47 texts.
        texts.push_back("");
        for (char c = 'A'; c <= 'Z'; ++c)
            texts.push_back(std::string(1, c));
        for (int i = 1; i <= 20; ++i)
            texts.push_back(std::to_string(i));
        names.push_back("");  // entry 0: the unused head of a 1-based list
        // Runs after the last text is added: a push_back that reallocates moves the strings, and
        // pointers taken earlier would dangle.
        for (const auto& t : texts)
            names.push_back(t.c_str());
        // StyleLetterNames hands out a bare pointer without a count, so a null marks the end.
        names.push_back(nullptr);
    }
};

const LetterList& Letters()
{
    static const LetterList list;
    return list;
}

CFieldTable<CStyle> MakeStyleTable()
{
    CFieldTable<CStyle> t;
    t.Integer(IDC_STYLE_NUMBER, &CStyle::m_categoryNumber).Caption(0, "Number:").RewriteOnLeave();
    // A custom row, since the member is a character array and the form's choice is a number.
    FieldSpec letter;
    letter.id = IDC_STYLE_LETTER;
    letter.kind = FieldKind::Choice;
    letter.names = StyleLetterNames();
    t.Custom(letter,
             [](const CStyle& s) {
                 FieldValue v;
                 const std::string text = ReadCharArray(s.m_styleLetter);
                 const auto& texts = Letters().texts;
                 // The choice is one higher than the position in texts: "" gives 1, "A" gives 2,
                 // "1" gives 28 and "20" gives 47. A stored text outside the list matches nothing
                 // and leaves v.integer as constructed.
                 for (size_t i = 0; i < texts.size(); ++i)
                     if (texts[i] == text)
                         v.integer = int32_t(i + 1);
                 return v;
             },
             [](CStyle& s, const FieldValue& v) {
                 const auto& texts = Letters().texts;
                 // An index outside 1 to 47 leaves the stored letter alone. The lower bound is
                 // tested first, so a negative number is never cast to size_t.
                 if (v.integer >= 1 && size_t(v.integer) <= texts.size())
                     CopyToCharArray(s.m_styleLetter, texts[size_t(v.integer - 1)]);
             })
        .Caption(0, "Letter:");
    t.Choice(FIELD_TYPE, &CStyle::m_type, CStyle::GetTypeNames()).Caption(0, "Type:");
    // The bare numbers here and below are control ids with no name in StyleNoteDialogIds; a new id
    // has to avoid both sets.
    t.Text(235, &CStyle::m_category, 94).Caption(0, "Category:");
    t.Text(251, &CStyle::m_name, 94).Caption(0, "Style:");
    t.Text(819, &CStyle::m_styleGuide, 78).Caption(0, "Style Guide:");
    const char* limits = "Limits";
    t.Gravity(250, &CStyle::m_minOg).Caption(0, "Min OG:").Group(1, limits).RewriteOnLeave();
    t.Gravity(249, &CStyle::m_maxOg).Caption(0, "Max OG:").UnitLabel(IDC_STYLE_OG_UNIT).Group(1, limits).RewriteOnLeave();
    t.Gravity(241, &CStyle::m_minFg).Caption(0, "Min FG:").Group(1, limits).RewriteOnLeave();
    t.Gravity(240, &CStyle::m_maxFg).Caption(0, "Max FG:").UnitLabel(IDC_STYLE_FG_UNIT).Group(1, limits).RewriteOnLeave();
    t.Number(244, &CStyle::m_minIbu, 1).Caption(0, "Min IBU:").Group(1, limits).RewriteOnLeave();
    t.Number(245, &CStyle::m_maxIbu, 1).Caption(0, "Max IBU:").Group(1, limits).RewriteOnLeave();
    t.Number(253, &CStyle::m_minCarb, 1).Caption(0, "Min Carbonation:").UnitLabel(0, "vols").Group(1, limits).RewriteOnLeave();
    t.Number(254, &CStyle::m_maxCarb, 1).Caption(0, "Max Carbonation:").UnitLabel(0, "vols").Group(1, limits).RewriteOnLeave();
    // Shown and read in the display colour unit, so EBC users keep their limits.
    t.Color(IDC_STYLE_MIN_COLOR, &CStyle::m_minColor).Caption(0, "Min Color:").Group(1, limits).RewriteOnLeave();
    t.Color(IDC_STYLE_MAX_COLOR, &CStyle::m_maxColor)
        .Caption(0, "Max Color:")
        .UnitLabel(IDC_STYLE_COLOR_UNIT)
        .Group(1, limits)
        .RewriteOnLeave();
    t.Number(232, &CStyle::m_minAbv, 1).Caption(0, "Min Alc By Vol:").UnitLabel(0, "%").Group(1, limits).RewriteOnLeave();
    t.Number(231, &CStyle::m_maxAbv, 1).Caption(0, "Max Alc By Vol:").UnitLabel(0, "%").Group(1, limits).RewriteOnLeave();
    t.Text(242, &CStyle::m_profile, 370).Caption(0, "Profile:").MultiLine();
    t.Text(246, &CStyle::m_description, 370).Caption(0, "Description:").MultiLine();
    t.Text(247, &CStyle::m_ingredients, 254).Caption(0, "Ingredients:").MultiLine();
    t.Text(239, &CStyle::m_examples, 254).Caption(0, "Examples:").MultiLine();
    return t;
}

CFieldTable<CNote> MakeNoteTable()
{
    CFieldTable<CNote> t;
    t.Text(FIELD_NAME, &CNote::m_name, 254).Caption(0, "Name:");
    t.Choice(FIELD_TYPE, &CNote::m_kind, CNote::GetKindNames()).Caption(0, "Type:");
    t.Choice(IDC_NOTE_PRIORITY, &CNote::m_priority, CNote::GetPriorityNames()).Caption(0, "Priority:");
    t.Date(IDC_NOTE_START, &CNote::m_startDate).Caption(0, "Start Date:");
    t.Date(IDC_NOTE_END, &CNote::m_endDate).Caption(0, "End Date:");
    t.Text(IDC_NOTE_DESCRIPTION, &CNote::m_description, 510).Caption(0, "Description:");
    t.Text(FIELD_NOTES, &CNote::m_text, 0).Caption(0, "Notes:").MultiLine();
    return t;
}

}  // namespace

const char* const* StyleLetterNames()
{
    return Letters().names.data();
}

const CFieldTable<CStyle>& StyleEditorTable()
{
    static const CFieldTable<CStyle> table = MakeStyleTable();
    return table;
}

const CFieldTable<CNote>& NoteEditorTable()
{
    static const CFieldTable<CNote> table = MakeNoteTable();
    return table;
}

CStyleEditor::CStyleEditor(CStyle& working) : CFormPresenter<CStyle>(StyleEditorTable(), working) {}

CNoteEditor::CNoteEditor(CNote& working) : CFormPresenter<CNote>(NoteEditorTable(), working) {}

// OnChoiceChanged reports only later changes of type, so the first state of the date rows is set
// here.
void CNoteEditor::OnLoaded()
{
    EnableDates();
}

// An event enables both dates, a plain note neither, and any other kind the end date alone.
void CNoteEditor::EnableDates()
{
    const int kind = Peek(FIELD_TYPE).integer;
    EnableRow(IDC_NOTE_START, kind == NOTE_KIND_EVENT);
    EnableRow(IDC_NOTE_END, kind != NOTE_KIND_NOTE);
}

void CNoteEditor::OnChoiceChanged(int id)
{
    if (id == FIELD_TYPE)
        EnableDates();
}

FormCheck CNoteEditor::OnSave()
{
    // A note never starts after it ends. Only a date or kind the user changed triggers it, so
    // opening a stored note and pressing OK keeps its bytes.
    CNote& n = Working();
    const bool touched = IsChanged(IDC_NOTE_START) || IsChanged(IDC_NOTE_END) || IsChanged(FIELD_TYPE);
    // The start gives way to the end: a start on the 10th with an end on the 8th is stored as the
    // 8th for both. The kind is not consulted, so moving the end date can also pull back a start
    // date whose row is disabled.
    if (touched && n.m_endDate < n.m_startDate)
        n.m_startDate = n.m_endDate;
    return {};
}
