// Report output of the record base and the folder, and the folder operations that read the
// settings' column sets. Kept apart from DbItem.cpp and Folder.cpp because they reach the report
// writer, the template registry and the settings record.
#include <string>

#include "model/ColumnSet.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "recipe/ReportWriter.h"

int CDbItem::WriteReport(CReportWriter* writer, int, const CReportTemplate*)
{
    // Without a template file the record writes its built-in page.
    if (writer)
        WriteHtml(writer);
    return 0;
}

int CFolder::WriteReport(CReportWriter*, int, const CReportTemplate*)
{
    return 1;
}

bool CFolder::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    writer->BeginPage(m_name);
    writer->EndPage();
    return true;
}

void CFolder::SortByColumns(const CColumnSet* columns)
{
    if (!columns)
        return;
    std::vector<int> keys;
    const int sortId = columns->GetSortColumnId();
    int first = sortId;
    for (int i = 0; i < columns->GetCount(); ++i) {
        const int k = columns->GetSortKey(i);
        if (k == 0)
            break;
        if (k == sortId || k == -sortId) {
            first = k;
            break;
        }
    }
    keys.push_back(first);
    for (int i = 0; i < columns->GetCount(); ++i) {
        const int k = columns->GetSortKey(i);
        if (k == 0)
            break;
        keys.push_back(k);
    }
    keys.push_back(0);
    Sort(keys.data());
}

void CFolder::GetCellText(int row, int column, const CColumnSet* columns, std::string& text) const
{
    text.clear();
    CDbItem* item = GetAt(row);
    if (!item || !columns || column < 0 || column >= columns->GetCount())
        return;
    item->GetFieldText(columns->GetFieldId(column), text, 0);
}
