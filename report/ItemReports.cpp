// Report output of the record base and the folder, and the folder operations that read the
// settings' column sets. Kept apart from DbItem.cpp and Folder.cpp because they reach the report
// writer, the template registry and the settings record.
#include <cstring>
#include <string>

#include "model/ColumnSet.h"
#include "model/DbItem.h"
#include "model/Folder.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "platform/DataPaths.h"
#include "platform/FileUtil.h"
#include "platform/Text1252.h"
#include "report/ReportWriter.h"

void (*g_writeBrewSheetHook)(CDbItem* recipe, CReportWriter* writer) = nullptr;

namespace {
constexpr size_t kMaxTemplateBytes = 16 * 1024 * 1024;

// BeerXML numbers are written with "." and no grouping whatever the display separators are:
// the settings' separators are switched for the expansion and restored however it ends.
class BeerXmlNumberScope {
public:
    explicit BeerXmlNumberScope(bool active) : m_active(active)
    {
        if (!m_active)
            return;
        COptions& o = GetOptions();
        std::memcpy(m_decimal, o.m_decimalSeparator, sizeof m_decimal);
        std::memcpy(m_thousands, o.m_thousandsSeparator, sizeof m_thousands);
        CopyToCharArray(o.m_decimalSeparator, ".");
        CopyToCharArray(o.m_thousandsSeparator, "");
    }
    ~BeerXmlNumberScope()
    {
        if (!m_active)
            return;
        COptions& o = GetOptions();
        std::memcpy(o.m_decimalSeparator, m_decimal, sizeof m_decimal);
        std::memcpy(o.m_thousandsSeparator, m_thousands, sizeof m_thousands);
    }
    BeerXmlNumberScope(const BeerXmlNumberScope&) = delete;
    BeerXmlNumberScope& operator=(const BeerXmlNumberScope&) = delete;

private:
    bool m_active;
    char m_decimal[sizeof(COptions::m_decimalSeparator)] = {};
    char m_thousands[sizeof(COptions::m_thousandsSeparator)] = {};
};
}  // namespace

int CDbItem::WriteReport(CReportWriter* writer, int flags, const CReportTemplate* tmpl)
{
    if (!writer)
        return 0;
    const int effective = flags | (tmpl ? tmpl->flags : 0);
    std::string text;
    bool opened = false;
    if (tmpl) {
        std::string path = JoinPath(JoinPath(GetDataFolder(), "templates"), tmpl->path);
        if (!FileExists(path))
            path = tmpl->path;
        opened = ReadTextFileBounded(path, kMaxTemplateBytes, text);
    }
    if (opened) {
        BeerXmlNumberScope scope((effective & RW_BEERXML) != 0);
        writer->ExpandTemplate(text, this, effective);
        return 1;
    }
    if (tmpl && (effective & RW_BEERXML))
        writer->MarkFailed();  // an export must not pass off the missing record as written
    if ((effective & RW_BREWSHEET) && GetType() == TYPE_RECIPE && g_writeBrewSheetHook)
        g_writeBrewSheetHook(this, writer);
    else if (!(effective & RW_BEERXML))  // a built-in HTML page has no place inside a BeerXML file
        WriteHtml(writer);
    return 0;
}

int CFolder::WriteReport(CReportWriter* writer, int flags, const CReportTemplate* tmpl)
{
    if (tmpl && tmpl->type == TYPE_RECIPE)
        for (CDbItem* item : m_items)
            item->WriteReport(writer, flags, tmpl);
    return 1;
}

bool CFolder::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    writer->BeginPage(m_name);
    writer->WriteList(nullptr, this, GetOptions().GetColumnSet(TYPE_RECIPE), RW_HTML, nullptr);
    writer->EndPage();
    return true;
}

CDbItem* CFolder::FindBestMatchInventory(const CDbItem* item, double& amount) const
{
    CDbItem* match = FindBestMatch(item);
    amount = match ? ParseNumber(match->GetFieldText(FIELD_INVENTORY, FT_BARE)) : 0.0;
    return match;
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
        if (k == sortId || int64_t(k) == -int64_t(sortId)) {  // ids come from files: no overflow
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
