/*
 * Runs record drags through wxWidgets while the records themselves stay in the shared drag state.
 * RunRecordDrag is the sending side and blocks until the drag ends. On the receiving side
 * CRecordDropTarget turns the toolkit's callbacks into calls on its place: entering and moving go
 * through Over, and an accepted drop passes from OnDrop to OnData and then Drop. Over and Drop
 * take plain values, so the callbacks above them just translate.
 */
#include "app/ui/RecordDrag.h"

#include <wx/log.h>
#include <wx/utils.h>

#include "model/Options.h"

wxDataFormat RecordDragFormat()
{
    // Made on the first call and then kept, so the format is not registered during static
    // initialisation.
    static const wxDataFormat format(wxString::FromUTF8(kDragClipboardFormatName));
    return format;
}

CRecordDragData::CRecordDragData(int32_t count) : wxCustomDataObject(RecordDragFormat())
{
    uint8_t bytes[kDragDataSize];
    WriteDragCount(count, bytes);
    // SetData copies the bytes, so the local buffer may go.
    SetData(sizeof bytes, bytes);
}

int32_t CRecordDragData::GetRecordCount() const
{
    return ReadDragCount(static_cast<const uint8_t*>(GetData()), GetSize());
}

DropEffect DropEffectFromWx(wxDragResult result)
{
    switch (result) {
    case wxDragCopy: return DropEffect::Copy;
    case wxDragMove: return DropEffect::Move;
    // Link, cancel and error results all count as no effect.
    default: return DropEffect::None;
    }
}

wxDragResult DropEffectToWx(DropEffect effect)
{
    switch (effect) {
    case DropEffect::Copy: return wxDragCopy;
    case DropEffect::Move: return wxDragMove;
    default: return wxDragNone;
    }
}

bool IsCopyKeyDown()
{
    return wxGetKeyState(WXK_CONTROL) || wxGetKeyState(WXK_ALT);
}

DropEffect RunRecordDrag(wxWindow* window)
{
    CRecordDragData data(GetDragState().records.GetCount());
    wxDropSource source(data, window);
    // wxGTK's drag start asks the name of each offered format for a trace message and never
    // frees it; with trace messages off the name is not asked for.
    const wxLogLevel level = wxLog::GetLogLevel();
    // Higher levels log more: a level of wxLOG_Trace is lowered to wxLOG_Debug for the drag, while
    // wxLOG_Error is left alone. The old level is put back afterwards in both cases.
    if (level > wxLOG_Debug)
        wxLog::SetLogLevel(wxLOG_Debug);
    const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
    wxLog::SetLogLevel(level);
    return DropEffectFromWx(result);
}

// ---- the drop target ----------------------------------------------------------------------------

CRecordDropTarget::CRecordDropTarget(IRecordDropPlace* place) : wxDropTarget(new CRecordDragData), m_place(place)
{
}

bool CRecordDropTarget::OffersRecords()
{
    return GetMatchingPair() == RecordDragFormat();
}

DropEffect CRecordDropTarget::Over(const wxPoint& point, bool offersRecords, bool copyKey)
{
    return m_place ? m_place->DropOver(point, offersRecords, copyKey) : DropEffect::None;
}

DropEffect CRecordDropTarget::Drop(const wxPoint& point, DropEffect effect, bool offersRecords)
{
    // Cleared before the checks, so a refused drop cannot leave the folder of an earlier one
    // behind.
    GetDragState().target = nullptr;
    if (!m_place)
        return DropEffect::None;
    m_place->DropLeave();
    if (!offersRecords || effect == DropEffect::None)
        return DropEffect::None;
    return m_place->DropAt(point, effect) ? effect : DropEffect::None;
}

wxDragResult CRecordDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def)
{
    // Drops a highlight left from before, then treats entering as the first move.
    if (m_place)
        m_place->DropLeave();
    return OnDragOver(x, y, def);
}

wxDragResult CRecordDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult)
{
    // The toolkit's suggested result is ignored; the place decides from the point, the format and
    // the copy key.
    return DropEffectToWx(Over(wxPoint(x, y), OffersRecords(), IsCopyKeyDown()));
}

void CRecordDropTarget::OnLeave()
{
    if (m_place)
        m_place->DropLeave();
}

bool CRecordDropTarget::OnDrop(wxCoord, wxCoord)
{
    // Returning true makes the toolkit go on to OnData, where the drop is carried out.
    return OffersRecords();
}

wxDragResult CRecordDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def)
{
    const DropEffect effect = DropEffectFromWx(def);
    // The data is only the marker; reading it proves the drag carries the program's format.
    const bool offers = effect != DropEffect::None && GetData();
    // A link result, for example, becomes None, so the data is not fetched and Drop clears the
    // target and highlight and refuses.
    return DropEffectToWx(Drop(wxPoint(x, y), effect, offers));
}
