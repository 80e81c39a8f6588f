// The calendar's "save as PDF" goes through the report code's cairo page writer.
#include "app/ui/WxHtmlPane.h"
#include "views/ui/CalendarView.h"

namespace {
const bool kInstalled = [] {
    SetPdfPageWriter([](const std::string& path,
                        const std::function<void(wxDC&, const wxRect&, double)>& draw) {
        return SavePageAsPdf(path, draw);
    });
    return true;
}();
}  // namespace
