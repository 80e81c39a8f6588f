// Printing reports: the main window keeps a hidden report browser, the print browser, through
// which a record's report, a recipe's brew sheet or a list as a table is printed or shown in
// the print preview. Each printout is written to a new temporary file and, once loaded, the
// browser runs the pending print or preview (app/PreviewBrowser.h).
//
// Views, editors and the recipe editor reach it through GetReportPrinting(); none is installed
// while the main window does not exist, and callers then print their form instead.
#pragma once

#include <string>

class CColumnSet;
class CDbItem;
class CFolder;
class CPreviewBrowser;

class IReportPrinting {
public:
    virtual ~IReportPrinting() = default;
    // The item's report, printed or in the print preview; false without an item or browser.
    virtual bool PrintItem(CDbItem* item) = 0;
    virtual bool PrintPreviewItem(CDbItem* item) = 0;
    // The print preview of a recipe's brew-steps sheet; false for anything but a recipe or
    // when the sheet cannot be written.
    virtual bool PreviewBrewSheet(CDbItem* recipe) = 0;
    // A list as an HTML table under the title: the folder's records in the column set.
    virtual bool PrintList(const std::string& title, const CFolder* rows, const CColumnSet* columns,
                           bool preview) = 0;
};

void SetReportPrinting(IReportPrinting* printing);
IReportPrinting* GetReportPrinting();

// The printing above over a report browser (the frame's print browser; tests give one over a
// fake pane). The browser is not owned; null makes every call return false.
class CPrintBrowserPrinting : public IReportPrinting {
public:
    explicit CPrintBrowserPrinting(CPreviewBrowser* browser) : m_browser(browser) {}
    bool PrintItem(CDbItem* item) override;
    bool PrintPreviewItem(CDbItem* item) override;
    bool PreviewBrewSheet(CDbItem* recipe) override;
    bool PrintList(const std::string& title, const CFolder* rows, const CColumnSet* columns,
                   bool preview) override;

private:
    bool Item(CDbItem* item, bool preview);
    bool Run(bool preview);

    CPreviewBrowser* m_browser;
};
