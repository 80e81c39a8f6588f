/*
 * Holds a dated note as a record that can be stored, imported, compared, listed and printed, and
 * builds the report page of one calendar day. A note's short fields travel as one fixed block
 * described by a layout, while the free text follows the block in the archive. Import and template
 * output share one tag table, which turns a tag into a field id. The kind of a note decides which
 * of its dates count, both in the equality test and in the displayed text. A calendar day borrows
 * a list of records and prints the recipes and notes in it.
 */
#include "records/Note.h"

#include <cstring>

#include "model/Helpers.h"
#include "model/TagTable.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "report/ReportWriter.h"

namespace {
// The position in the list is the stored value of m_kind, so "Task" must stay at 3. Inserting a
// name in the middle would relabel existing records.
const char* const kKindNames[] = {nullptr, "Note", "Event", "Task", "Finished Task", nullptr};
const char* const kPriorityNames[] = {nullptr, "Very Low", "Low", "Normal", "High", "Very High", nullptr};

const ColumnDef kNoteColumns[] = {
    {FIELD_NAME, 1300},       {CNote::kFieldDescription, 1500}, {FIELD_TYPE, 900},
    {FIELD_START_DATE, 1000}, {FIELD_END_DATE, 1000},           {FIELD_NOTES, 1500},
    {FIELD_PRIORITY, 900},    {0, 0},
};

// NOTE and NOTES lead to the same field, so either spelling sets the text. The date tags are
// needed for template output although the import passes over them.
const TagEntry kNoteTags[] = {
    {"NAME", FIELD_NAME},
    {"DESCRIPTION", CNote::kFieldDescription},
    {"TYPE", FIELD_TYPE},
    {"START_DATE", FIELD_START_DATE},
    {"END_DATE", FIELD_END_DATE},
    {"NOTE", FIELD_NOTES},
    {"PRIORITY", FIELD_PRIORITY},
    {"NOTES", FIELD_NOTES},
    {nullptr, 0},
};

// The 1-based index of the name in a choice list, compared exactly (an import of "task" is
// not the kind "Task"); 0 when no entry matches.
int ExactChoice(const char* const* names, const std::string& text)
{
    // Entry 0 is null, so a search from 0 would stop before the first name. The null at the end
    // bounds the loop.
    for (int i = 1; names[i]; ++i)
        if (text == names[i])
            return i;
    return 0;
}

int SignOf(int64_t v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// " - " stands for a date that does not apply.
const char kNoDate[] = " - ";

const bool kRegistered = RegisterItemType(TYPE_NOTES, []() -> CDbItem* { return new CNote; });
}  // namespace

// ---- note --------------------------------------------------------------------------------

CNote::CNote()
{
    CopyToCharArray(m_name, "Note");
    // Both dates start at the record's own time stamp, so a note later turned into an event has a
    // date to show if that stamp is not 0.
    m_startDate = m_lastModified;
    m_endDate = m_lastModified;
}

const block::Layout<CNote>& CNote::BlockLayout()
{
    // The layout is built once, at the first call. Its rows must cover the 1824 bytes without a
    // hole: for example the name at 8 takes 256 bytes and ends at 264, where the description
    // begins.
    static const block::Layout<CNote> layout = block::Layout<CNote>(1824)
        .I32(0, &CNote::m_reserved, "reserved")
        .I32(4, &CNote::m_lastModified, "last modified")
        .Chars(8, &CNote::m_name, "name")
        .Chars(264, &CNote::m_description, "description")
        .I32(776, &CNote::m_kind, "kind")
        .I32(780, &CNote::m_startDate, "start date")
        .I32(784, &CNote::m_endDate, "end date")
        .I32(788, &CNote::m_priority, "priority")
        .Gap(792, 1024, "reserved area")
        .I32(1816, &CNote::m_reserved2, "reserved 2")
        .Gap(1820, 4, "text reference slot")
        .Done();
    return layout;
}

const char* const* CNote::GetKindNames()
{
    return kKindNames;
}

const char* const* CNote::GetPriorityNames()
{
    return kPriorityNames;
}

std::string CNote::GetName() const
{
    return ReadCharArray(m_name);
}

std::string CNote::GetDescription() const
{
    return ReadCharArray(m_description);
}

void CNote::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteInt32(GetVersion());
        std::vector<uint8_t> bytes = GetBlockBytes();
        ar.Write(bytes.data(), bytes.size());
        ar.WriteString(m_text);
    } else {
        // The version must be read even though its value is not used, or the block would start
        // four bytes too early.
        ar.ReadInt32();  // the version: one layout so far
        const size_t size = size_t(GetBlockSize());
        // A truncated archive is refused here, before any field of the note is changed.
        if (ar.Remaining() < size)
            throw CFileException("short note block");
        SetBlockBytes(ar.ReadBytes(size));
        m_text = ar.ReadString();
    }
    if (m_lastModified == 0)
        m_lastModified = NowSeconds();
}

void CNote::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    switch (ScanTagTable(kNoteTags, tag)) {
    case FIELD_NAME: CopyToCharArray(m_name, text); break;
    case kFieldDescription: CopyToCharArray(m_description, text); break;
    case FIELD_TYPE:
        // ExactChoice gives 0 for an unknown name, which skips the assignment and keeps the
        // present kind. The text "task" therefore leaves a new note at kind 1.
        if (int k = ExactChoice(kKindNames, text))
            m_kind = k;
        break;
    case FIELD_PRIORITY:
        if (int p = ExactChoice(kPriorityNames, text))
            m_priority = p;
        break;
    case FIELD_NOTES: m_text = text; break;
    default: break;  // the dates are not read; unknown tags are ignored
    }
}

bool CNote::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    return WriteTemplateFieldText(this, writer, ScanTagTable(kNoteTags, tag), true, flags);
}

bool CNote::IsEqual(const CDbItem* other) const
{
    // The cast gives null for a null pointer as well as for another record type, and both count as
    // unequal.
    const auto* o = dynamic_cast<const CNote*>(other);
    if (!o)
        return false;
    if (GetName() != o->GetName() || GetDescription() != o->GetDescription() || m_text != o->m_text ||
        m_priority != o->m_priority || m_kind != o->m_kind)
        return false;
    // Dates are compared where they apply: the end date for all but a plain note, the start date
    // for an event. Two tasks that differ just in their start date are equal.
    if (m_kind != NOTE_KIND_NOTE && m_endDate != o->m_endDate)
        return false;
    if (m_kind == NOTE_KIND_EVENT && m_startDate != o->m_startDate)
        return false;
    return true;
}

int CNote::MatchScore(const CDbItem* other) const
{
    const auto* o = dynamic_cast<const CNote*>(other);
    if (!o || GetName() != o->GetName())
        return 0;
    // Equal names are required but add nothing, so the score runs from 0 to 2150. With the same
    // description and kind and all else different it is 1500. Unlike in IsEqual, the dates count
    // here whatever the kind.
    int score = 0;
    if (GetDescription() == o->GetDescription())
        score += 1000;
    if (m_kind == o->m_kind)
        score += 500;
    if (m_priority == o->m_priority)
        score += 250;
    if (m_text == o->m_text)
        score += 250;
    if (m_startDate == o->m_startDate)
        score += 50;
    if (m_endDate == o->m_endDate)
        score += 100;
    return score;
}

bool CNote::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    writer->BeginPage(GetName());
    static const struct {
        const char* label;
        int fieldId;
    } lines[] = {
        {"Description", kFieldDescription}, {"Type", FIELD_TYPE},          {"Priority", FIELD_PRIORITY},
        {"Start Date", FIELD_START_DATE},   {"End Date", FIELD_END_DATE},
    };
    for (const auto& line : lines) {
        writer->WriteFieldLine(line.label, this, line.fieldId);
        writer->WriteLineBreak();
    }
    writer->WriteLineBreak();
    writer->WriteParagraph("Notes", m_text);
    writer->EndPage();
    return true;
}

const ColumnDef* CNote::GetColumns() const
{
    return kNoteColumns;
}

bool CNote::GetTipText(std::string& text) const
{
    // The first non-empty text wins, in the order description, free text, name. The result is true
    // even if all three are empty.
    text = GetDescription();
    if (text.empty())
        text = m_text;
    if (text.empty())
        text = GetName();
    return true;
}

void CNote::SetName(const std::string& name)
{
    CopyToCharArray(m_name, name);
}

int CNote::GetImageId() const
{
    // The kind is loaded without a range check, so a value outside the list lands in the default
    // image together with the plain note.
    switch (m_kind) {
    case NOTE_KIND_EVENT: return 949;
    case NOTE_KIND_TASK: return 948;
    case NOTE_KIND_FINISHED: return 950;
    default: return TYPE_NOTES;
    }
}

CDbItem* CNote::CreateNew() const
{
    return new CNote;
}

bool CNote::GetFieldText(int fieldId, std::string& text, int) const
{
    text.clear();
    switch (fieldId) {
    case FIELD_NAME:
    case FIELD_ITEM: text = GetName(); return true;
    case FIELD_TYPE:
    case 303: text = ChoiceName(kKindNames, m_kind); return true;
    case FIELD_NOTES: text = m_text; return true;
    // True with an empty text means the field is known and blank, while an unknown id returns
    // false.
    case FIELD_HOP_TIME: return true;
    case FIELD_LAST_MODIFIED: GetModifiedText(text); return true;
    case kFieldDescription: text = GetDescription(); return true;
    case FIELD_PRIORITY: text = ChoiceName(kPriorityNames, m_priority); return true;
    case FIELD_START_DATE:
        // A task has no start date to show, just an end date. A stored 0 also gives the dash.
        text = (m_kind == NOTE_KIND_EVENT && m_startDate != 0) ? FormatShortDate(m_startDate) : kNoDate;
        return true;
    case FIELD_END_DATE:
        text = (m_kind != NOTE_KIND_NOTE && m_endDate != 0) ? FormatShortDate(m_endDate) : kNoDate;
        return true;
    default: return false;
    }
}

void CNote::CopyFrom(const CDbItem* other)
{
    // The assignment also copies m_text, which a copy of the block bytes would miss. A null or
    // foreign record changes nothing.
    if (auto o = dynamic_cast<const CNote*>(other); o && o != this)
        *this = *o;
}

bool CNote::CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const
{
    const auto* o = dynamic_cast<const CNote*>(other);
    if (!o)
        return false;
    // The subtraction is done in 64 bits because two int32 values can lie further apart than an
    // int32 holds: 2000000000 minus -2000000000 is 4000000000.
    int64_t diff;
    switch (fieldId) {
    case FIELD_START_DATE: diff = int64_t(m_startDate) - o->m_startDate; break;
    case FIELD_END_DATE: diff = int64_t(m_endDate) - o->m_endDate; break;
    case FIELD_PRIORITY: diff = int64_t(m_priority) - o->m_priority; break;
    // For other fields result and final are left untouched, so the caller may read them just after
    // a true return.
    default: return false;
    }
    result = SignOf(diff);
    final = true;
    return true;
}

// ---- calendar day ------------------------------------------------------------------------

CCalendarDay::CCalendarDay()
{
    Reset();
}

void CCalendarDay::Reset()
{
    m_day = NowSeconds();
    // The list is dropped without being deleted, since the day does not own it.
    m_items = nullptr;
}

const block::Layout<CCalendarDay>& CCalendarDay::BlockLayout()
{
    static const block::Layout<CCalendarDay> layout = block::Layout<CCalendarDay>(16)
        .I32(0, &CCalendarDay::m_reserved, "reserved")
        .I32(4, &CCalendarDay::m_lastModified, "last modified")
        .I32(8, &CCalendarDay::m_day, "day")
        .Gap(12, 4, "list reference")  // the list lives in memory only; a day is never stored
        .Done();
    return layout;
}

CDbItem* CCalendarDay::CreateNew() const
{
    return new CCalendarDay;
}

void CCalendarDay::CopyFrom(const CDbItem* other)
{
    if (auto o = dynamic_cast<const CCalendarDay*>(other); o && o != this)
        *this = *o;  // the list reference too: the view owns the list
}

bool CCalendarDay::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    writer->BeginPage(FormatLocalTime(m_day, "%B %d, %Y"));
    writer->WriteLineBreak();
    // Without a list the page still gets its date heading and its closing tags.
    if (m_items) {
        for (const CDbItem* item : *m_items) {
            if (!item)
                continue;
            // The suffix also acts as a filter: a record that is neither a recipe nor a note gets
            // null and is left out of the page.
            const char* suffix = item->GetType() == TYPE_RECIPE ? "(Recipe)"
                                 : item->GetType() == TYPE_NOTES ? "(Note)"
                                                                 : nullptr;
            if (!suffix)
                continue;
            // Append takes raw markup, as the closing tags below show, so a name containing "<"
            // has to be escaped first.
            writer->Append(CReportWriter::HtmlEscape(item->GetFieldText(FIELD_NAME, 0)) + suffix);
            writer->WriteLineBreak();
        }
    }
    // The day page ends without the writer's usual page end.
    writer->Append("</body>\r\n</html>\r\n");
    return true;
}
