/*
 * Saves the writer's page, hands it to the pane and runs the one-time action waiting for that
 * load.
 */
#include "app/PreviewBrowser.h"

#include "app/HtmlPane.h"

bool CPreviewBrowser::Show()
{
    if (!m_writer.SaveToFile(nullptr) && !m_writer.Buffer().empty())
        return false;
    if (m_pane)
        m_pane->ShowPage(m_writer.Buffer(), m_writer.GetTempPath());
    OnPageLoaded();
    return true;
}

bool CPreviewBrowser::Refresh()
{
    return Show();
}

bool CPreviewBrowser::ShowNewFile()
{
    m_writer.MakeTempFileName();
    return Show();
}

void CPreviewBrowser::OnPageLoaded()
{
    // Copied and cleared before the pane is called, so the same action cannot run again for a
    // later page.
    const PendingAction action = m_pending;
    m_pending = NONE;
    if (action == PRINT_PREVIEW) {
        if (m_pane)
            m_pane->PrintPreview();
    } else if (action == PRINT) {
        if (m_pane)
            m_pane->Print();
    } else if (m_focusBack) {
        m_focusBack();
    }
}
