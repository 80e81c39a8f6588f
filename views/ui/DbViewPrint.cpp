// The list view's print commands: the previewed record or the list, through the main window's
// print browser (views/ListPrint.h has the rules).
#include "app/ReportPrinting.h"
#include "app/ui/MainFrame.h"
#include "views/ListPrint.h"
#include "views/ui/DbView.h"

bool CDbView::RunPrintCommand(int id)
{
    if (!IsListPrintCommand(id))
        return false;
    SyncFromControl();
    ListPrintContext context;
    context.printing = GetReportPrinting();
    if (m_frame) {
        context.title = m_frame->GetFrameTitle();
        CMainFrame* frame = m_frame;
        context.selectFormat = [frame](int index) { frame->SelectFormat(index); };
    }
    context.previewAgain = [this] { PreviewItem(m_model.FirstSelectedRow()); };
    return RunListPrintCommand(id, m_model, context);
}

bool CDbView::UpdatePrintCommand(int id, CommandUi& ui)
{
    return UpdateListPrintCommand(id, m_model, ui);
}
