/*
 * Fills the print browser's writer with an item report, a brew sheet or a list, then goes through
 * Run to load it and print or preview it. The installed printing object is held as a bare pointer
 * and never deleted here, so it must be replaced or reset before it is destroyed.
 */
#include "app/ReportPrinting.h"

#include "app/PreviewBrowser.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "recipe/Recipe.h"
#include "report/ReportWriter.h"

namespace {
IReportPrinting* g_printing = nullptr;
}

void SetReportPrinting(IReportPrinting* printing) { g_printing = printing; }
IReportPrinting* GetReportPrinting() { return g_printing; }

bool CPrintBrowserPrinting::Run(bool preview)
{
    // Set before the page is shown, because showing it calls OnPageLoaded, which uses up the
    // action.
    m_browser->SetPendingAction(preview ? CPreviewBrowser::PRINT_PREVIEW : CPreviewBrowser::PRINT);
    if (m_browser->ShowNewFile())
        return true;
    // The page could not be written: nothing is printed, and nothing is left pending for a
    // later page.
    m_browser->SetPendingAction(CPreviewBrowser::NONE);
    return false;
}

bool CPrintBrowserPrinting::Item(CDbItem* item, bool preview)
{
    if (!item || !m_browser)
        return false;
    m_browser->GetWriter()->WriteItem(item, 0);
    return Run(preview);
}

bool CPrintBrowserPrinting::PrintItem(CDbItem* item) { return Item(item, false); }
bool CPrintBrowserPrinting::PrintPreviewItem(CDbItem* item) { return Item(item, true); }

bool CPrintBrowserPrinting::PreviewBrewSheet(CDbItem* recipe)
{
    auto* r = dynamic_cast<CRecipe*>(recipe);
    // The cast also gives null for a null argument, so GetType is reached only with a real object.
    if (!r || recipe->GetType() != TYPE_RECIPE || !m_browser)
        return false;
    CReportWriter* w = m_browser->GetWriter();
    w->Clear();
    w->SetTempExtension("htm");
    // Leaving before Run means no action is pending and the pane keeps its page.
    if (!r->WriteBrewSteps(w))
        return false;
    return Run(true);
}

bool CPrintBrowserPrinting::PrintList(const std::string& title, const CFolder* rows, const CColumnSet* columns,
                                      bool preview)
{
    if (!m_browser)
        return false;
    CReportWriter* w = m_browser->GetWriter();
    w->SetTempExtension("htm");
    w->BeginPage(title);
    w->WriteList(title.c_str(), rows, columns, RW_HTML, nullptr);
    w->EndPage();
    return Run(preview);
}
