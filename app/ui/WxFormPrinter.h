// Printing a form (a dialog, a tool, the recipe editor) as its label/value rows: the page comes
// from the form's model (WriteFormPage) and goes through the same HTML printing as reports.
#pragma once

#include <string>
#include <vector>

#include "app/FormPrinter.h"

class wxWindow;

class CWxFormPrinter {
public:
    explicit CWxFormPrinter(wxWindow* parent) : m_parent(parent) {}
    // The print dialog, the print preview window, or a PDF file of the form's page.
    void Print(const std::string& title, const std::vector<CFormPrintRow>& rows);
    void Preview(const std::string& title, const std::vector<CFormPrintRow>& rows);
    bool SaveAsPdf(const std::string& title, const std::vector<CFormPrintRow>& rows, const std::string& pdfPath);

private:
    wxWindow* m_parent;
};
