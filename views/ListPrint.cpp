/*
 * Decides for each print command whether a single record or the whole list goes to the report
 * printing of the context. Print and preview try the previewed record first and fall back to the
 * table when that prints nothing. Enabling and running share the same id test and the same enable
 * rule, so a brew sheet command that would be greyed out also does nothing when it is run.
 */
#include "views/ListPrint.h"

#include <vector>

#include "app/ReportPrinting.h"
#include "model/Folder.h"
#include "model/ReportTemplate.h"
#include "views/ListModel.h"

namespace {
enum : int {
    CMD_PRINT = 57607,
    CMD_PRINT_PREVIEW = 57609,
    CMD_PRINT_REPORT = 606,
    CMD_PREVIEW_BREW_SHEET = 584,
};

// Null for no preview, for the total row and for a stale model, whose row count of 0 puts every
// index out of range.
CDbItem* PreviewedRecord(const CListModel& model)
{
    const int row = model.GetPreviewedRow();
    if (row < 0 || row >= model.GetRowCount() || model.IsTotalRow(row))
        return nullptr;
    return model.GetRow(row);
}

bool PrintTable(CListModel& model, const ListPrintContext& c, bool preview)
{
    if (!c.printing)
        return false;
    // The rows as listed, in their order; the shopping list's total row is not a record.
    CFolder rows;
    // The recycle bin may be shown through a null folder; the list kind then stands in for the
    // content type.
    rows.m_contentType = model.GetShownFolder() ? model.GetShownFolder()->m_contentType : model.GetListKind();
    for (int row = 0; row < model.GetRowCount(); ++row)
        if (CDbItem* item = model.GetRow(row); item && !model.IsTotalRow(row))
            rows.Add(item);
    const bool done = c.printing->PrintList(c.title, &rows, model.Columns(), preview);
    rows.RemoveAll();
    return done;
}
}  // namespace

bool IsListPrintCommand(int id)
{
    return id == CMD_PRINT || id == CMD_PRINT_PREVIEW || id == CMD_PRINT_REPORT || id == CMD_PREVIEW_BREW_SHEET;
}

int FindBrewSheetTemplate(int listKind)
{
    const std::vector<CReportTemplate*> templates = GetTemplatesOfType(listKind);
    // The result is a position, not an id: if only the third template has the flag, 2 is returned.
    for (size_t i = 0; i < templates.size(); ++i)
        if (templates[i]->flags & TEMPLATE_BREWSHEET)
            return int(i);
    return -1;
}

bool UpdateListPrintCommand(int id, const CListModel& model, CommandUi& ui)
{
    if (!IsListPrintCommand(id))
        return false;
    if (id == CMD_PREVIEW_BREW_SHEET) {
        const CFolder* shown = model.GetShownFolder();
        ui.enabled = shown && shown->m_contentType == TYPE_RECIPE;
    } else {
        ui.enabled = true;
    }
    return true;
}

bool RunListPrintCommand(int id, CListModel& model, const ListPrintContext& c)
{
    if (!IsListPrintCommand(id))
        return false;
    switch (id) {
    case CMD_PRINT:
        // PrintItem returning false is not final: the list is then printed as a table.
        if (CDbItem* item = PreviewedRecord(model); item && c.printing && c.printing->PrintItem(item))
            break;
        PrintTable(model, c, false);
        break;
    case CMD_PRINT_PREVIEW:
        if (CDbItem* item = PreviewedRecord(model); item && c.printing && c.printing->PrintPreviewItem(item))
            break;
        PrintTable(model, c, true);
        break;
    case CMD_PRINT_REPORT:
        PrintTable(model, c, false);
        break;
    case CMD_PREVIEW_BREW_SHEET: {
        CommandUi ui;
        UpdateListPrintCommand(id, model, ui);
        const int index = ui.enabled ? FindBrewSheetTemplate(model.GetListKind()) : -1;
        if (index < 0)
            break;
        // The template becomes current before the callbacks run, so the format box and the preview
        // follow a choice already made.
        SetCurrentTemplate(model.GetListKind(), GetTemplatesOfType(model.GetListKind())[size_t(index)]->id);
        if (c.selectFormat)
            c.selectFormat(index);
        if (c.previewAgain)
            c.previewAgain();
        break;
    }
    }
    // True means that the id was handled here, even when nothing could be printed.
    return true;
}
