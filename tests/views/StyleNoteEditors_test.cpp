// The style and note editors on a fake form: open-then-OK keeps the bytes, the colour limits
// follow the display unit both ways, the letter list, the note's date rules.
#include <gtest/gtest.h>

#include "model/Options.h"
#include "model/Units.h"
#include "support/FakeForm.h"
#include "views/StyleNoteEditors.h"

namespace {

// Declaration order matters here: the editor is built on working and the form on the editor, so
// each must exist before the next. The record is copied in only afterwards, which works because
// the editor refers to working and reads it at Load.
template <class T, class E>
struct Editor {
    T working;
    E editor{working};
    FakeForm form{&editor};
    explicit Editor(const T& record)
    {
        working.CopyFrom(&record);
        // The fake form starts empty, so a control is added for each table row, plus its caption
        // and unit label where the row names one. An id of 0 means there is none. All must exist
        // before Attach and Load.
        for (const auto& row : editor.Table().Rows()) {
            form.AddControls({row.spec.id});
            if (row.spec.captionId)
                form.AddControls({row.spec.captionId});
            if (row.spec.unitLabel)
                form.AddControls({row.spec.unitLabel});
        }
        editor.Attach(&form);
        editor.Load();
    }
};

// Options are global, so a test that changes a unit would affect later ones. The destructor
// restores both units even when a failed ASSERT returns early.
struct ColorGuard {
    int color = GetOptions().m_colorUnit, gravity = GetOptions().m_gravityUnit;
    ~ColorGuard()
    {
        GetOptions().m_colorUnit = color;
        GetOptions().m_gravityUnit = gravity;
    }
};

// Odd figures such as 1.0321 and 4.37 are there to expose rounding: if an untouched box were
// parsed back from its shown text, the bytes would be likely to differ.
CStyle OddStyle()
{
    CStyle s;
    CopyToCharArray(s.m_name, "Odd Bitter");
    CopyToCharArray(s.m_styleLetter, "B");
    s.m_minOg = 1.0321;
    s.m_minIbu = 22.25;
    s.m_minColor = 4.37;
    s.m_maxColor = 13.91;
    s.m_maxAbv = 4.75;
    return s;
}

CNote OddNote(int kind, int32_t start, int32_t end)
{
    CNote n;
    CopyToCharArray(n.m_name, "Rack the porter");
    n.m_kind = kind;
    n.m_startDate = start;
    n.m_endDate = end;
    n.m_text = "line one\r\nline two";
    return n;
}

constexpr int32_t kDay = 86400;
constexpr int32_t kStart = 1700000000;

}  // namespace

TEST(StyleNoteEditors, OpenThenOkKeepsEveryByteInEveryColourUnit)
{
    ColorGuard guard;
    for (int unit : {UNIT_SRM, UNIT_EBC}) {
        GetOptions().m_colorUnit = unit;
        const CStyle style = OddStyle();
        Editor<CStyle, CStyleEditor> e(style);
        // Each box is left without typing, which runs the leave handling for every row. None of it
        // may change the stored value.
        for (const auto& row : StyleEditorTable().Rows())
            e.form.Leave(row.spec.id);
        ASSERT_TRUE(e.editor.Ok());
        EXPECT_EQ(e.working.GetBlockBytes(), style.GetBlockBytes()) << unit;
    }
    // A note that ends before it starts is kept as stored when nothing was touched.
    for (const CNote& note : {OddNote(NOTE_KIND_TASK, kStart, kStart + kDay), OddNote(NOTE_KIND_NOTE, kStart, 0)}) {
        Editor<CNote, CNoteEditor> e(note);
        ASSERT_TRUE(e.editor.Ok());
        EXPECT_EQ(e.working.GetBlockBytes(), note.GetBlockBytes());
        EXPECT_EQ(e.working.m_text, note.m_text);
        EXPECT_EQ(e.working.m_startDate, note.m_startDate);
    }
}

TEST(StyleEditor, ColourLimitsAreShownAndReadInTheDisplayUnit)
{
    ColorGuard guard;
    GetOptions().m_colorUnit = UNIT_EBC;
    CStyle s = OddStyle();
    s.m_minColor = 10.0;  // SRM
    Editor<CStyle, CStyleEditor> e(s);
    const std::string shown = e.form.At(IDC_STYLE_MIN_COLOR).text;
    EXPECT_EQ(shown, FormatQuantity(Quantity::Color, 10.0, UNIT_SRM, UNIT_EBC));
    EXPECT_NE(shown, "10.0");
    // Typing an EBC figure stores its SRM value, and it reads back as typed.
    e.form.TypeAndLeave(IDC_STYLE_MAX_COLOR, shown);
    ASSERT_TRUE(e.editor.Ok());
    // The stored SRM value comes from a rounded EBC text, so it can only be near 10.0.
    EXPECT_NEAR(e.working.m_maxColor, 10.0, 0.05);
    // A second editor on the saved record checks that the stored value formats to the very text
    // that was typed.
    Editor<CStyle, CStyleEditor> again(e.working);
    EXPECT_EQ(again.form.At(IDC_STYLE_MAX_COLOR).text, shown);
}

TEST(StyleEditor, LetterListAndTheStoredLetterIsTheChosenText)
{
    const auto entries = StyleEditorTable().Find(IDC_STYLE_LETTER)->spec.ChoiceEntries();
    // One blank, 26 letters and the numbers 1 to 20 make 47. The blank takes index 0, so "B" sits
    // at 2 and "20" at 46.
    ASSERT_EQ(entries.size(), 47u);
    EXPECT_EQ(entries[0], "");
    EXPECT_EQ(entries[1], "A");
    EXPECT_EQ(entries[26], "Z");
    EXPECT_EQ(entries[27], "1");
    EXPECT_EQ(entries[46], "20");
    Editor<CStyle, CStyleEditor> e(OddStyle());
    EXPECT_EQ(e.form.At(IDC_STYLE_LETTER).choice, 2);  // "B"
    e.form.Choose(IDC_STYLE_LETTER, 46);
    ASSERT_TRUE(e.editor.Ok());
    EXPECT_STREQ(e.working.m_styleLetter, "20");
}

TEST(NoteEditor, DatesFollowTheKindAndANoteNeverStartsAfterItEnds)
{
    struct Case {
        int kind;
        bool start, end;
    };
    for (const Case& c : {Case{NOTE_KIND_NOTE, false, false}, Case{NOTE_KIND_EVENT, true, true},
                          Case{NOTE_KIND_TASK, false, true}, Case{NOTE_KIND_FINISHED, false, true}}) {
        // Start and end are equal, so only the kind decides what is enabled: the start for events
        // alone, the end for everything but plain notes.
        Editor<CNote, CNoteEditor> e(OddNote(c.kind, kStart, kStart));
        EXPECT_EQ(e.form.At(IDC_NOTE_START).enabled, c.start) << c.kind;
        EXPECT_EQ(e.form.At(IDC_NOTE_END).enabled, c.end) << c.kind;
    }
    Editor<CNote, CNoteEditor> note(OddNote(NOTE_KIND_NOTE, kStart, kStart));
    // List positions count from 0 and kinds from 1, hence the minus one. The enabling must follow
    // the choice at once, before any save.
    note.form.Choose(FIELD_TYPE, NOTE_KIND_TASK - 1);
    EXPECT_FALSE(note.form.At(IDC_NOTE_START).enabled);
    EXPECT_TRUE(note.form.At(IDC_NOTE_END).enabled);

    // An end set a week before the start: both dates become the end date.
    Editor<CNote, CNoteEditor> task(OddNote(NOTE_KIND_TASK, kStart, kStart));
    // The date is set on the control itself with no leave event, so Ok has to read it.
    task.form.At(IDC_NOTE_END).date = kStart - 7 * kDay;
    ASSERT_TRUE(task.editor.Ok());
    EXPECT_EQ(task.working.m_endDate, task.working.m_startDate);
    // Equal dates alone would also pass if the end had been moved up to the start. This shows that
    // the end date won, with a day of slack around the seven-day shift.
    EXPECT_LT(task.working.m_endDate, kStart - 6 * kDay);
}
