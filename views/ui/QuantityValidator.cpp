/*
 * Moves one double between a text box and its owner, with a FieldSpec doing the formatting and
 * reading. TransferToWindow remembers the text it wrote, and the other paths compare the box with
 * it to see whether the user changed anything. The double is held by pointer and must outlive the
 * use of the validator.
 */
#include "views/ui/QuantityValidator.h"

#include "app/ui/WxText.h"

CQuantityValidator::CQuantityValidator(FieldKind kind, double* value, UnitSource unit, int decimals)
    : m_value(value)
{
    m_spec.kind = kind;
    m_spec.unit = std::move(unit);
    m_spec.decimals = decimals;
}

CQuantityValidator::CQuantityValidator(const CQuantityValidator& other)
    : wxValidator(other), m_spec(other.m_spec), m_value(other.m_value), m_shown(other.m_shown)
{
}

wxTextCtrl* CQuantityValidator::Box() const
{
    return dynamic_cast<wxTextCtrl*>(GetWindow());
}

void CQuantityValidator::SetWindow(wxWindow* window)
{
    wxValidator::SetWindow(window);
    // The toolkit attaches a clone, so the handler is bound here, on the object that stays with
    // the window.
    if (window)
        window->Bind(wxEVT_KILL_FOCUS, &CQuantityValidator::OnKillFocus, this);
}

static FieldValue NumberValue(FieldKind kind, double v)
{
    FieldValue out;
    if (kind == FieldKind::Integer)
        out.integer = int32_t(v);
    else
        out.number = v;
    return out;
}

static double ValueNumber(FieldKind kind, const FieldValue& v)
{
    return kind == FieldKind::Integer ? double(v.integer) : v.number;
}

bool CQuantityValidator::TransferToWindow()
{
    wxTextCtrl* box = Box();
    if (!box || !m_value)
        return false;
    m_shown = m_spec.Format(NumberValue(m_spec.kind, *m_value));
    box->ChangeValue(WxFrom1252(m_shown));
    return true;
}

bool CQuantityValidator::TransferFromWindow()
{
    wxTextCtrl* box = Box();
    if (!box || !m_value)
        return false;
    const std::string text = WxTo1252(box->GetValue());
    // An unchanged box is not read back: 1.234 shown as "1.23" would otherwise be stored as 1.23.
    if (text != m_shown)
        *m_value = ValueNumber(m_spec.kind, m_spec.Read(text));
    return true;
}

void CQuantityValidator::OnKillFocus(wxFocusEvent& e)
{
    e.Skip();
    wxTextCtrl* box = Box();
    if (!box || !m_value || WxTo1252(box->GetValue()) == m_shown)
        return;
    // Read first, then write: this reformats what was typed and renews m_shown, so leaving the box
    // again does nothing.
    TransferFromWindow();
    TransferToWindow();
}
