// CNote: the user's free record in the Notes table (type 939): a name, a one-line description,
// a kind (plain note, event, task, finished task), a priority, start and end dates and a text
// of any length. Events and tasks appear in the calendar on their dates.
//
// CCalendarDay: one displayed day of the calendar (type 919), never stored: the day and the
// recipes and notes that fall on it, in a list the calendar view owns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/BlockRecord.h"
#include "model/DbItem.h"

// Note kinds and priorities (1-based choice lists).
enum : int32_t { NOTE_KIND_NOTE = 1, NOTE_KIND_EVENT = 2, NOTE_KIND_TASK = 3, NOTE_KIND_FINISHED = 4 };
enum : int32_t {
    NOTE_PRIORITY_VERY_LOW = 1,
    NOTE_PRIORITY_LOW = 2,
    NOTE_PRIORITY_NORMAL = 3,
    NOTE_PRIORITY_HIGH = 4,
    NOTE_PRIORITY_VERY_HIGH = 5,
};

class CNote : public CBlockRecord<CNote> {
public:
    CNote();

    // Stored without a type code (the folder writes it): int32 version, the block, the text.
    void Serialize(CArchive& ar) override;
    void SetFieldFromTag(const std::string& tag, const std::string& text, int flags) override;
    bool WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags) override;
    bool IsEqual(const CDbItem* other) const override;
    int MatchScore(const CDbItem* other) const override;
    bool WriteHtml(CReportWriter* writer) override;
    const ColumnDef* GetColumns() const override;
    bool GetTipText(std::string& text) const override;
    void SetName(const std::string& name) override;
    int GetImageId() const override;
    CDbItem* CreateNew() const override;
    int GetType() const override { return TYPE_NOTES; }
    bool GetFieldText(int fieldId, std::string& text, int flags) const override;
    using CDbItem::GetFieldText;  // the text-returning form
    void CopyFrom(const CDbItem* other) override;
    bool CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const override;

    static constexpr int kFieldDescription = 504;

    static const block::Layout<CNote>& BlockLayout();
    static const char* const* GetKindNames();
    static const char* const* GetPriorityNames();

    std::string GetName() const;
    std::string GetDescription() const;

    char m_name[256] = {};         // at most 255 characters
    char m_description[512] = {};  // at most 511 characters
    int32_t m_kind = NOTE_KIND_NOTE;
    int32_t m_startDate = 0;
    int32_t m_endDate = 0;
    int32_t m_priority = NOTE_PRIORITY_NORMAL;
    int32_t m_reserved2 = 0;
    // Kept outside the block and stored after it. The block's last four bytes once held the
    // reference to it; they are kept as held and ignored on load.
    std::string m_text;
};

class CCalendarDay : public CBlockRecord<CCalendarDay> {
public:
    CCalendarDay();

    // day := now, no list.
    void Reset();

    bool WriteHtml(CReportWriter* writer) override;
    CDbItem* CreateNew() const override;
    int GetType() const override { return TYPE_DAY; }
    void CopyFrom(const CDbItem* other) override;

    static const block::Layout<CCalendarDay>& BlockLayout();

    int32_t m_day = 0;  // seconds since 1970
    // The records (recipes and notes) of the day; owned by the calendar view, never by the
    // day. Rows may be empty (null).
    const std::vector<CDbItem*>* m_items = nullptr;
};
