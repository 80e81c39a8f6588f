// The list view's print commands, apart from the view itself:
//   57607 Print: the previewed record's report, else the list as a table;
//   57609 Print Preview: the same in the print preview;
//   606 Print Report: the list as a table;
//   584 Preview Recipe as Brew Sheet: the kind's first brew-sheet template becomes the current
//       one (through the main window's format box) and the selected row is previewed again.
// Printing goes through the main window's report printing (app/ReportPrinting.h).
#pragma once

#include <functional>
#include <string>

#include "app/CommandRoute.h"

class CListModel;
class IReportPrinting;

struct ListPrintContext {
    IReportPrinting* printing = nullptr;   // null: no main window to print through
    std::string title;                     // the main window's title (Windows-1252)
    // The frame's format box selects its entry `index` (the list's templates in id order).
    std::function<void(int index)> selectFormat;
    // Shows the first selected row in the preview pane again.
    std::function<void()> previewAgain;
};

// The ids above; false for any other id.
bool IsListPrintCommand(int id);
// Runs the command; false when the id is not one of them.
bool RunListPrintCommand(int id, CListModel& model, const ListPrintContext& context);
bool UpdateListPrintCommand(int id, const CListModel& model, CommandUi& ui);
// The position of the list kind's first brew-sheet template among its templates, or -1.
int FindBrewSheetTemplate(int listKind);
