// Printing a dialog's or tool's form as it reads: its rows of label and value, taken from the
// form's model (its field table and working copy), never by painting the live controls. The
// page is HTML through the report writer, so printing, print preview and "save as PDF" take
// the same path as every report.
#pragma once

#include <string>
#include <vector>

class CReportWriter;

struct CFormPrintRow {
    enum Kind { TEXT, CHECK, GROUP };
    Kind kind = TEXT;
    std::string label;   // Windows-1252, without mnemonic "&"
    std::string value;   // the shown text; for a check box "1" when checked
    std::string unit;    // a unit label shown after the value
    bool enabled = true; // disabled fields are left off the paper
};

// The form's page: the title centred in a double-size heading, then a two-column table of the
// enabled rows (groups as headings of their own, check boxes as a box with its mark).
void WriteFormPage(CReportWriter* writer, const std::string& title, const std::vector<CFormPrintRow>& rows);

// A label with its mnemonic markers taken out ("&Name" gives "Name", "&&" gives "&").
std::string StripMnemonic(const std::string& label);
