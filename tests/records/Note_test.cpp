// Notes and calendar days: the note's own archive form (no type code, the text after the block),
// its field texts, import, comparison, and the day page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "model/Helpers.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "records/Note.h"
#include "report/ReportWriter.h"
#include "support/RecordBytes.h"

namespace {

// Start and end lie 500000 seconds apart, so a test that mixed up the two dates would fail. The
// last modified time is left as the constructor set it.
CNote MakeNote(int32_t kind, const std::string& text)
{
    CNote n;
    n.SetName("Dry hop");
    CopyToCharArray(n.m_description, "Add the Cascade");
    n.m_kind = kind;
    n.m_priority = NOTE_PRIORITY_HIGH;
    n.m_startDate = 1700000000;
    n.m_endDate = 1700500000;
    n.m_text = text;
    return n;
}

TEST(Note, RoundTripKeepsBlockAndTextAndIgnoresTheReferenceSlot)
{
    // The stored block is 1824 bytes, so the slot is its last four bytes and the note's text
    // begins right behind it.
    constexpr size_t kSlot = 4 + 1820;  // after the version
    // The lengths 0, 8 and 300 fall on both sides of 255, where the length prefix of the stored
    // text grows.
    for (const std::string& text : {std::string(), std::string("one line"), std::string(300, 'x')}) {
        SCOPED_TRACE(text.size());
        CNote note = MakeNote(NOTE_KIND_TASK, text);
        std::vector<uint8_t> bytes = Store(note);
        // The prefix takes one byte below 255 characters and three from there on: the empty text
        // gives 4 + 1824 + 1 = 1829 bytes, the 300 characters give 4 + 1824 + 3 + 300 = 2131.
        ASSERT_EQ(bytes.size(), 4 + 1824 + (text.size() < 255 ? 1 : 3) + text.size());
        EXPECT_EQ(block::GetU32(bytes.data()), 1u);  // the version; no type code in front
        // Whatever the slot holds (the old program's pointer) means nothing on load.
        block::PutU32(bytes.data() + kSlot, 0xDEADBEEF);

        CNote back;
        // The load must replace an old text even when the stored one is empty.
        back.m_text = "stale";
        LoadWhole(back, bytes);
        EXPECT_EQ(back.m_text, text);
        EXPECT_TRUE(back.IsEqual(&note));
        // Checked on its own because IsEqual leaves a task's start date out of the comparison.
        EXPECT_EQ(back.m_startDate, note.m_startDate);
        EXPECT_EQ(back.m_lastModified, note.m_lastModified);
        // The block is written back as it was read.
        EXPECT_EQ(Store(back), bytes);
    }

    // Inside a folder the folder writes the type code; the note reads only its own part.
    CFolder folder;
    // The notes are created with new and the test keeps no other pointer to them, so the folder
    // has to own them.
    folder.m_ownsItems = 1;
    folder.m_contentType = TYPE_NOTES;
    folder.Add(new CNote(MakeNote(NOTE_KIND_EVENT, "text after the block")));
    folder.Add(new CNote(MakeNote(NOTE_KIND_NOTE, "")));
    CFolder back;
    back.m_ownsItems = 1;
    LoadWhole(back, Store(folder));
    ASSERT_EQ(back.GetCount(), 2);
    EXPECT_TRUE(back.GetAt(0)->IsEqual(folder.GetAt(0)));
    EXPECT_EQ(static_cast<CNote*>(back.GetAt(0))->m_text, "text after the block");
    // The second note follows a text of variable length, so it comes out right only if the first
    // note consumed exactly its own bytes.
    EXPECT_TRUE(back.GetAt(1)->IsEqual(folder.GetAt(1)));

    // A block cut short, or a text cut short, fails the load.
    std::vector<uint8_t> bytes = Store(*folder.GetAt(0));
    CNote n;
    // The cut at 1000 falls inside the 1824-byte block, before the text is reached.
    CArchive shortBlock = CArchive::ForLoading(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 1000));
    EXPECT_THROW(n.Serialize(shortBlock), CFileException);
    // Here the block and the length prefix are whole but only 19 of the 20 characters follow. The
    // text read throws a different exception type from the block read.
    CArchive shortText = CArchive::ForLoading(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    EXPECT_THROW(n.Serialize(shortText), CArchiveException);
}

TEST(Note, FieldTexts)
{
    CNote fresh;
    EXPECT_EQ(fresh.GetFieldText(FIELD_NAME), "Note");
    // A new note's two dates both start at its last modified time, so neither is zero.
    EXPECT_EQ(fresh.m_startDate, fresh.m_lastModified);
    EXPECT_EQ(fresh.m_endDate, fresh.m_lastModified);

    // The expected texts come from the same formatter as the note's, so the test does not depend
    // on the time zone or date format of the machine.
    const std::string start = FormatShortDate(1700000000), end = FormatShortDate(1700500000);
    ASSERT_FALSE(start.empty());
    // Only the event rows show a start date. A zero date gives the dash even where the kind would
    // show it, and kinds outside the list get an empty type name and the image of a plain note.
    const struct {
        int32_t kind, startDate, endDate;
        const char* type;
        std::string startText, endText;
        int image;
    } cases[] = {
        {NOTE_KIND_NOTE, 1700000000, 1700500000, "Note", " - ", " - ", 939},
        {NOTE_KIND_EVENT, 1700000000, 1700500000, "Event", start, end, 949},
        {NOTE_KIND_EVENT, 0, 1700500000, "Event", " - ", end, 949},
        {NOTE_KIND_TASK, 1700000000, 1700500000, "Task", " - ", end, 948},
        {NOTE_KIND_FINISHED, 1700000000, 0, "Finished Task", " - ", " - ", 950},
        {0, 1700000000, 1700500000, "", " - ", end, 939},  // a kind out of range from a file
        {77, 1700000000, 1700500000, "", " - ", end, 939},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CNote n = MakeNote(c.kind, "the text");
        n.m_startDate = c.startDate;
        n.m_endDate = c.endDate;
        EXPECT_EQ(n.GetFieldText(FIELD_TYPE), c.type);
        // Field 303 answers with the kind's name here, the same text as FIELD_TYPE.
        EXPECT_EQ(n.GetFieldText(303), c.type);
        EXPECT_EQ(n.GetFieldText(FIELD_START_DATE), c.startText);
        EXPECT_EQ(n.GetFieldText(FIELD_END_DATE), c.endText);
        EXPECT_EQ(n.GetImageId(), c.image);
    }

    CNote n = MakeNote(NOTE_KIND_NOTE, "the text");
    // The flag is the expected return value. A field can be known and still blank, as
    // FIELD_HOP_TIME is, while FIELD_AMOUNT is not known to a note at all.
    const struct {
        int id;
        bool known;
        std::string text;
    } fields[] = {
        {FIELD_NAME, true, "Dry hop"},          {FIELD_ITEM, true, "Dry hop"},
        {CNote::kFieldDescription, true, "Add the Cascade"}, {FIELD_NOTES, true, "the text"},
        {FIELD_PRIORITY, true, "High"},         {FIELD_HOP_TIME, true, ""},
        {FIELD_AMOUNT, false, ""},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.id);
        // The junk shows that the text is overwritten in every case, also when the call returns
        // false.
        std::string text = "junk";
        EXPECT_EQ(n.GetFieldText(f.id, text, 0), f.known);
        EXPECT_EQ(text, f.text);
    }
    // A priority outside the named values gives a blank text but the note keeps it.
    n.m_priority = 9;
    EXPECT_EQ(n.GetFieldText(FIELD_PRIORITY), "");

    // The tip: description, else text, else name.
    std::string tip;
    EXPECT_TRUE(n.GetTipText(tip));
    EXPECT_EQ(tip, "Add the Cascade");
    // A zero first byte is enough to make the description empty, although the characters behind it
    // stay in the array.
    n.m_description[0] = 0;
    n.GetTipText(tip);
    EXPECT_EQ(tip, "the text");
    n.m_text.clear();
    n.GetTipText(tip);
    EXPECT_EQ(tip, "Dry hop");
}

TEST(Note, ImportMatchesNamesExactly)
{
    // A new note has the plain kind and normal priority, so a row expecting both means that the
    // tag or its value was ignored.
    const struct {
        const char* tag;
        const char* text;
        int32_t kind, priority;
    } cases[] = {
        {"TYPE", "Task", NOTE_KIND_TASK, NOTE_PRIORITY_NORMAL},
        {"TYPE", "task", NOTE_KIND_NOTE, NOTE_PRIORITY_NORMAL},
        {"TYPE", "Finished Task", NOTE_KIND_FINISHED, NOTE_PRIORITY_NORMAL},
        {"PRIORITY", "Very High", NOTE_KIND_NOTE, NOTE_PRIORITY_VERY_HIGH},
        {"PRIORITY", "HIGH", NOTE_KIND_NOTE, NOTE_PRIORITY_NORMAL},
        {"type", "Task", NOTE_KIND_NOTE, NOTE_PRIORITY_NORMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + "=" + c.text);
        CNote n;
        n.SetFieldFromTag(c.tag, c.text, 0);
        EXPECT_EQ(n.m_kind, c.kind);
        EXPECT_EQ(n.m_priority, c.priority);
    }

    CNote n;
    const int32_t start = n.m_startDate;
    // Name and description are cut to 255 and 511 characters, while the text further down keeps
    // all 5000.
    n.SetFieldFromTag("NAME", std::string(300, 'n'), 0);
    n.SetFieldFromTag("DESCRIPTION", std::string(600, 'd'), 0);
    n.SetFieldFromTag("NOTE", "first", 0);
    n.SetFieldFromTag("START_DATE", "2024-01-01", 0);
    EXPECT_EQ(n.GetFieldText(FIELD_NAME), std::string(255, 'n'));
    EXPECT_EQ(n.GetFieldText(CNote::kFieldDescription), std::string(511, 'd'));
    EXPECT_EQ(n.m_text, "first");
    // START_DATE is no import tag for a note, so the date set at construction stays.
    EXPECT_EQ(n.m_startDate, start);
    // NOTES writes the same member as NOTE and replaces it: the size is 5000, not 5005.
    n.SetFieldFromTag("NOTES", std::string(5000, 't'), 0);
    EXPECT_EQ(n.m_text.size(), 5000u);

    CReportWriter w;
    EXPECT_TRUE(n.WriteTemplateField(&w, "PRIORITY", 0));
    EXPECT_EQ(w.Buffer(), "Normal");
    EXPECT_FALSE(n.WriteTemplateField(&w, "AMOUNT", 0));
}

TEST(Note, EqualityMatchAndSortKeys)
{
    const CNote a = MakeNote(NOTE_KIND_NOTE, "t");
    CNote b = a;
    b.m_startDate += 10, b.m_endDate += 10;
    EXPECT_TRUE(a.IsEqual(&b));  // a plain note's dates do not count
    EXPECT_EQ(a.MatchScore(&b), 1000 + 500 + 250 + 250);

    CNote task = MakeNote(NOTE_KIND_TASK, "t"), task2 = task;
    task2.m_startDate += 10;
    EXPECT_TRUE(task.IsEqual(&task2));  // a task's start date does not count
    task2.m_endDate += 10;
    EXPECT_FALSE(task.IsEqual(&task2));

    // A different name alone brings the score to 0, however much else agrees.
    CNote other = a;
    other.SetName("Other");
    EXPECT_EQ(a.MatchScore(&other), 0);
    CopyToCharArray(b.m_description, "different");
    // The description was worth 1000 of the 2000 points. The shifted dates of b cost nothing.
    EXPECT_EQ(a.MatchScore(&b), 500 + 250 + 250);

    // Priority and dates compare by value, and the result stands even when equal.
    CNote low = MakeNote(NOTE_KIND_NOTE, "t"), high = low;
    low.m_priority = NOTE_PRIORITY_LOW;
    low.SetName("B");
    high.SetName("A");
    // A key list ends with 0, and a negative key reverses the order. The names run against the
    // priorities, so a result taken from the name key would have the wrong sign.
    const int byPriority[] = {FIELD_PRIORITY, FIELD_NAME, 0};
    const int byPriorityDown[] = {-FIELD_PRIORITY, 0};
    const int byStartThenName[] = {FIELD_START_DATE, FIELD_NAME, 0};
    EXPECT_LT(low.Compare(&high, byPriority), 0);
    EXPECT_GT(low.Compare(&high, byPriorityDown), 0);
    EXPECT_EQ(low.Compare(&high, byStartThenName), 0);  // equal start dates end the comparison
    // The difference of these two is 4294967295, which does not fit in 32 bits; cut to an int it
    // would be -1 and turn the order round.
    high.m_endDate = INT32_MIN, low.m_endDate = INT32_MAX;
    const int byEnd[] = {FIELD_END_DATE, 0};
    EXPECT_GT(low.Compare(&high, byEnd), 0);  // no overflow on far-apart dates
}

TEST(Note, CopyAndPage)
{
    CNote src = MakeNote(NOTE_KIND_EVENT, "body & soul");
    CNote dst;
    dst.CopyFrom(&src);
    EXPECT_TRUE(dst.IsEqual(&src));
    std::unique_ptr<CDbItem> clone(src.Clone());
    EXPECT_TRUE(clone->IsEqual(&src));

    CReportWriter w;
    EXPECT_TRUE(src.WriteHtml(&w));
    const std::string& page = w.Buffer();
    EXPECT_NE(page.find("<h2>Dry hop</h2>"), std::string::npos);
    EXPECT_NE(page.find("<b>Description:</b> Add the Cascade<br>\r\n<b>Type:</b> Event<br>\r\n"
                        "<b>Priority:</b> High<br>\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("<br>\r\n<br>\r\n<b><u>Notes</b></u><br>body &amp; soul"), std::string::npos);
}

// Gives the day page an item of the recipe type without a real recipe. Its name holds angle
// brackets so that the page's escaping shows.
class CFakeRecipe : public CDbItem {
public:
    int GetType() const override { return TYPE_RECIPE; }
    bool GetFieldText(int id, std::string& text, int) const override
    {
        text = id == FIELD_NAME ? "Pale <Ale>" : "";
        return id == FIELD_NAME;
    }
};

TEST(CalendarDay, PageListsRecipesAndNotesOfTheDay)
{
    CCalendarDay day;
    EXPECT_EQ(day.m_items, nullptr);
    EXPECT_EQ(day.GetBlockSize(), 16);
    day.m_day = 1700000000;
    const std::string title = FormatLocalTime(day.m_day, "%B %d, %Y");
    const std::string head = "<h2>" + title + "</h2>\r\n<br>\r\n";
    const std::string tail = "</body>\r\n</html>\r\n";

    CReportWriter w;
    EXPECT_TRUE(day.WriteHtml(&w));
    // Stops before the substr below, where a shorter buffer would make the unsigned subtraction
    // wrap.
    ASSERT_GE(w.Buffer().size(), head.size() + tail.size());
    EXPECT_EQ(w.Buffer().substr(w.Buffer().size() - head.size() - tail.size()), head + tail);

    CFakeRecipe recipe;
    CNote note = MakeNote(NOTE_KIND_EVENT, "");
    CFolder folder;  // any other record adds nothing
    std::vector<CDbItem*> items = {&recipe, nullptr, &folder, &note};
    // The day only points at the list, and its copy takes the same pointer, so the vector has to
    // outlive both.
    day.m_items = &items;
    CCalendarDay copy;
    copy.CopyFrom(&day);
    EXPECT_EQ(copy.m_items, &items);
    EXPECT_EQ(copy.m_day, day.m_day);
    copy.WriteHtml(&w);
    const std::string& page = w.Buffer();
    // The writer already held the first page. Comparing from the first heading to the end shows
    // that writing a page starts the buffer afresh, and that the null entry and the folder leave
    // no line.
    EXPECT_EQ(page.substr(page.find("<h2>")),
              head + "Pale &lt;Ale&gt;(Recipe)<br>\r\nDry hop(Note)<br>\r\n" + tail);
    EXPECT_EQ(CreateItemOfType(TYPE_DAY), nullptr);  // a day is never stored
}

}  // namespace
