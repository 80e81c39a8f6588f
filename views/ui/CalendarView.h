// The calendar's window: paints the month the calendar model lays out, in system colours, and
// hands clicks and the month commands to it. Also the one-page printout of the month.
#pragma once

#include <functional>
#include <string>

#include <wx/print.h>
#include <wx/window.h>

#include "app/DocInterfaces.h"
#include "app/ui/ViewFactory.h"
#include "views/CalendarModel.h"

class CMaltquillDoc;
class CMainFrame;
class wxDC;

class CCalendarView : public wxWindow, public IMainView, public IDocObserver {
public:
    CCalendarView(wxWindow* parent, const ViewContext& ctx);
    ~CCalendarView() override;

    // IMainView
    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandUi& ui) override;
    // IDocObserver
    void OnUpdate(int hint, CUndoAction* action) override;

    CCalendarModel& Model() { return m_model; }
    calendar::Layout CurrentLayout(wxDC& dc) const;
    // Draws the month into the rectangle with the dc's font (screen and print share it).
    void DrawMonth(wxDC& dc, const wxRect& rect);
    // The print preview window of the month's page; false when it cannot be made.
    bool PrintPreview();
    // The month's page as a PDF file through the installed page writer; false without one or
    // when the file cannot be written.
    bool SaveMonthAsPdf(const std::string& pdfPath);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDouble(wxMouseEvent& event);
    void Refill();

    CMaltquillDoc* m_doc;
    CMainFrame* m_frame;
    CCalendarModel m_model;
    int32_t m_today;
};

// The month on one page: the month's name in a 24-point serif font, then the grid in 12 point.
class CCalendarPrintout : public wxPrintout {
public:
    explicit CCalendarPrintout(CCalendarView* view);
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* from, int* to) override;
    // Draws the page onto any dc of the page's size (printer, preview, a PDF surface).
    void DrawPage(wxDC& dc, const wxRect& page, double pixelsPerMm);

private:
    CCalendarView* m_view;
};

// Writes one page drawn by `draw` (on a dc of the page's size, with its pixels per millimetre)
// to a PDF file. The report code installs the real one (a cairo PDF surface); none by default.
using PdfPageWriter = std::function<bool(const std::string& pdfPath,
                                         const std::function<void(wxDC& dc, const wxRect& page, double pixelsPerMm)>& draw)>;
void SetPdfPageWriter(PdfPageWriter writer);

// The calendar month shared by every calendar window of the run.
int32_t& CalendarMonth();
