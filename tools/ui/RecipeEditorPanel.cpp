/*
 * Builds the recipe editor's controls once, in the constructor, and afterwards answers form calls
 * by looking them up by numeric id. Most calls pass straight on to m_form; the two lists, the
 * swatch and the texts whose width can change are handled here. User actions reach the presenter
 * through m_form or through handlers bound during Build, which test m_events, m_activate and m_tip
 * when they fire, because those are set after construction. Changes made by code are wrapped in
 * m_form.Mute and m_filling so that they don't come back as user selections. Resizing rearranges
 * the existing groups and recreates nothing, so the contents of the controls survive it.
 */
#include "tools/ui/RecipeEditorPanel.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/dateevt.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

#include "app/ui/WxText.h"
#include "views/ui/WxForm.h"
#include "model/ColumnSet.h"
#include "model/Helpers.h"
#include "model/Options.h"

namespace {

// The heading for a column's field id. The sign is dropped first, so -284 and 284 both give
// "Amount"; an id without a case gives an empty heading.
const char* ColumnTitle(int fieldId)
{
    switch (fieldId < 0 ? -fieldId : fieldId) {
    case 284: return "Amount";
    case 151: return "Ingredient";
    case 303: return "Type";
    case 491: return "% / IBU";
    case 984: return "Cost";
    case 150: return "Name";
    case 504: return "Description";
    case 530: return "Step Temp";
    case 533: return "Step Time";
    default: return "";
    }
}

// Headings in the order of the set, so titles[i] belongs with the width of column i.
std::vector<std::string> Titles(const CColumnSet& set)
{
    std::vector<std::string> t;
    for (int i = 0; i < set.GetCount(); ++i)
        t.push_back(ColumnTitle(set.GetFieldId(i)));
    return t;
}

}  // namespace

// A virtual report list: the rows live here; the control asks for their texts.
class CRecipeEditorPanel::RowList : public wxListCtrl {
public:
    // The columns of a column set, as wide as it says for this list's character cell.
    RowList(wxWindow* parent, int id, long style, const CColumnSet& columns)
        : wxListCtrl(parent, id, wxDefaultPosition, wxSize(-1, 150),
                     wxLC_REPORT | wxLC_VIRTUAL | style)
    {
        const std::vector<std::string> titles = Titles(columns);
        // Measured from this list's own font, so that the widths from the set scale with the text
        // they have to hold.
        const int cell = CellWidth();
        for (size_t i = 0; i < titles.size(); ++i)
            AppendColumn(wxString::FromUTF8(titles[i]), wxLIST_FORMAT_LEFT,
                         columns.GetPixelWidth(int(i), cell));
    }
    // The widths the user left the columns at, into the column set.
    void StoreWidths(CColumnSet& columns) const
    {
        const int cell = CellWidth();
        // The smaller of the two counts bounds the loop, so a set that has gained or lost columns
        // since the list was built is not indexed past either end.
        const int n = std::min(columns.GetCount(), GetColumnCount());
        for (int c = 0; c < n; ++c)
            columns.SetPixelWidth(c, GetColumnWidth(c), cell);
    }
    // One character cell in pixels, from the average width and the height of the list's font. The
    // constructor and StoreWidths both convert with it, so a stored width comes back at the same
    // scale.
    int CellWidth() const
    {
        CFontMetrics f;
        f.averageCharWidth = GetCharWidth();
        f.height = GetCharHeight();
        return GetCellMetrics(f)[0];
    }
    void SetRows(const std::vector<std::vector<std::string>>& rows)
    {
        // Takes a copy because the control asks for texts later, while painting, when the caller's
        // rows may be gone.
        m_rows = rows;
        SetItemCount(long(m_rows.size()));
        // The control keeps no texts of its own, so it has to be told to repaint: new rows may
        // come with the same count as the old ones.
        Refresh();
    }
    wxString OnGetItemText(long item, long column) const override
    {
        // Rows may be shorter than the column count; a missing cell shows as blank instead of
        // being read past the end of its row.
        if (item < 0 || size_t(item) >= m_rows.size() || column < 0 ||
            size_t(column) >= m_rows[size_t(item)].size())
            return {};
        return WxFrom1252(m_rows[size_t(item)][size_t(column)]);
    }
    // The selected rows in ascending order. The search starts from -1, before the first row, and
    // ends when GetNextItem returns -1.
    std::vector<int> Selected() const
    {
        std::vector<int> rows;
        for (long i = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
             i = GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            rows.push_back(int(i));
        return rows;
    }
    // Makes the selection exactly the given rows: each item is set or cleared, so earlier
    // selections don't linger. Row numbers outside the list match no item, and duplicates have no
    // extra effect.
    void Select(const std::vector<int>& rows, int focus)
    {
        for (long i = 0; i < GetItemCount(); ++i) {
            const bool on = std::find(rows.begin(), rows.end(), int(i)) != rows.end();
            SetItemState(i, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        }
        // Focus is separate from selection. An index outside the list, such as -1, leaves the
        // focus and the scroll position as they are.
        if (focus >= 0 && focus < GetItemCount()) {
            SetItemState(focus, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
            EnsureVisible(focus);
        }
    }

private:
    // The texts by row, then column, in code page 1252; they are converted as the control asks for
    // them.
    std::vector<std::vector<std::string>> m_rows;
};

CRecipeEditorPanel::CRecipeEditorPanel(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL),
      m_form(this)
{
    // Comes first because the steps below need its results: the form is connected to existing
    // controls, and the size handler uses m_groups, which is null until Build has made it.
    Build();
    m_form.Connect();
    SetScrollRate(16, 16);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        ArrangeForWidth(e.GetSize().GetWidth());
        // Lets the scrolled window's own size handling run as well, which keeps the scrollbars up
        // to date.
        e.Skip();
    });
}

CRecipeEditorPanel::~CRecipeEditorPanel() = default;

// Reads both lists while their windows still exist, so call it before the panel is destroyed. A
// list that isn't found is skipped and its column set keeps its old widths.
void CRecipeEditorPanel::SaveColumnWidths()
{
    if (auto* list = dynamic_cast<RowList*>(Control(247)))
        list->StoreWidths(GetIngredientListColumns());
    if (auto* steps = dynamic_cast<RowList*>(Control(555)))
        steps->StoreWidths(GetOptions().m_columnSets[CS_MASH_STEPS]);
}

// Hands its argument back, so a new control can be wrapped inside a sizer's Add call.
wxWindow* CRecipeEditorPanel::Add(wxWindow* w)
{
    return w;  // found by id from then on
}

// A captioned box with a vertical sizer. Controls of the group take GetStaticBox() as their
// parent, not the panel. An id of 0 means nobody needs to look the box up, and wx picks one.
wxStaticBoxSizer* CRecipeEditorPanel::Group(int id, const char* caption)
{
    auto* box = new wxStaticBoxSizer(
        new wxStaticBox(this, id ? id : wxID_ANY, wxString::FromUTF8(caption)), wxVERTICAL);
    if (id)
        Add(box->GetStaticBox());
    return box;
}

// Fills two grid cells: the caption, then the edit. A unit label shares the second cell with the
// edit through an inner row, because a third cell would shift everything after it in a two-column
// grid. A unitLabel of 0 means no unit.
void CRecipeEditorPanel::AddEdit(wxSizer* grid, wxWindow* parent, int id, const char* caption,
                                 int unitLabel, long style)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(caption)), 0,
              wxALIGN_CENTER_VERTICAL);
    auto* text = new wxTextCtrl(parent, id, {}, wxDefaultPosition,
                                wxSize(style & wxTE_MULTILINE ? 300 : 110, -1), style);
    Add(text);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(text, 1, wxEXPAND);
    if (unitLabel)
        row->Add(Add(new wxStaticText(parent, unitLabel, "")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
    grid->Add(row, 1, wxEXPAND);
}

// Fills two cells with a caption and a text that starts empty and is set later by id. With a
// captionId the caption can be found too, for example to change its label; otherwise it gets no
// fixed id.
void CRecipeEditorPanel::AddOutput(wxSizer* grid, wxWindow* parent, int id, const char* caption,
                                   int captionId)
{
    grid->Add(Add(new wxStaticText(parent, captionId ? captionId : wxID_ANY,
                                   wxString::FromUTF8(caption))),
              0, wxALIGN_CENTER_VERTICAL);
    grid->Add(Add(new wxStaticText(parent, id, "")), 0, wxALIGN_CENTER_VERTICAL);
}

// The choice starts without entries; FillChoice supplies them, and an index set before that has
// nothing to select.
void CRecipeEditorPanel::AddChoice(wxSizer* grid, wxWindow* parent, int id, const char* caption)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(caption)), 0,
              wxALIGN_CENTER_VERTICAL);
    auto* choice = new wxChoice(parent, id);
    Add(choice);
    grid->Add(choice, 1, wxEXPAND);
}

// The exact-fit style drops the platform's minimum button width, so more buttons fit on one line
// before the wrap sizer starts another.
void CRecipeEditorPanel::AddButton(wxSizer* row, wxWindow* parent, int id, const char* caption)
{
    auto* b = new wxButton(parent, id, wxString::FromUTF8(caption), wxDefaultPosition,
                           wxDefaultSize, wxBU_EXACTFIT);
    Add(b);
    row->Add(b, 0, wxRIGHT | wxBOTTOM, 3);
}

// Adds a single item, since a check box carries its own caption. Put it in a box sizer: in a
// two-column grid it would push the following captions into the wrong column.
void CRecipeEditorPanel::AddCheck(wxSizer* grid, wxWindow* parent, int id, const char* caption)
{
    auto* c = new wxCheckBox(parent, id, wxString::FromUTF8(caption));
    Add(c);
    grid->Add(c, 0, wxALL, 2);
}

// Lays out one group after another. The variables p, g and b are reused and hold the current
// group's parent, grid and button row, so a new group has to set them before adding controls.
// Creation order is also the default tab order.
void CRecipeEditorPanel::Build()
{
    // Two columns with gaps of 4 and 8 pixels. Column 0 stays as wide as its captions and column 1
    // takes the spare width. Cells fill row by row, so a row must add exactly two.
    auto grid = [] {
        auto* g = new wxFlexGridSizer(2, 4, 8);
        g->AddGrowableCol(1);
        return g;
    };
    // Buttons that don't fit beside each other move to a new line, so a narrow group keeps them in
    // view.
    auto buttons = [] { return new wxWrapSizer(wxHORIZONTAL); };

    // Recipe
    wxStaticBoxSizer* recipe = Group(0, "Recipe");
    wxWindow* p = recipe->GetStaticBox();
    wxFlexGridSizer* g = grid();
    AddEdit(g, p, 150, "Name");
    AddChoice(g, p, 152, "Type");
    g->Add(new wxStaticText(p, wxID_ANY, "Date"), 0, wxALIGN_CENTER_VERTICAL);
    auto* date = new wxDatePickerCtrl(p, 264, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                      wxDP_DROPDOWN | wxDP_SHOWCENTURY);
    // Dates cross the form as int32_t seconds. Stopping one day (86400 seconds) short of both
    // limits, at -2147397248 and 2147397247, leaves room for a time of day or a time zone shift
    // without overflow.
    date->SetRange(wxDateTime(time_t(INT32_MIN + 86400LL)), wxDateTime(time_t(INT32_MAX - 86400LL)));
    g->Add(Add(date), 0);
    AddEdit(g, p, 260, "Brewer");
    AddEdit(g, p, 265, "Assistant");
    AddEdit(g, p, 504, "Taste");
    AddEdit(g, p, 158, "Batch Size", 159);
    // Written out instead of using AddEdit, because this caption needs an id of its own (314) and
    // AddEdit gives its captions none.
    g->Add(Add(new wxStaticText(p, 314, "Boil Volume")), 0, wxALIGN_CENTER_VERTICAL);
    {
        auto* boil = new wxTextCtrl(p, 304, {}, wxDefaultPosition, wxSize(110, -1));
        Add(boil);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(boil, 1, wxEXPAND);
        row->Add(Add(new wxStaticText(p, 305, "")), 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 4);
        g->Add(row, 1, wxEXPAND);
    }
    AddEdit(g, p, 156, "Boil Time (min)");
    AddEdit(g, p, 283, "Taste Rating");
    AddOutput(g, p, 984, "Total Cost");
    recipe->Add(g, 0, wxEXPAND | wxALL, 4);
    auto* lock = new wxBoxSizer(wxHORIZONTAL);
    AddCheck(lock, p, 914, "Lock");
    recipe->Add(lock, 0, wxALL, 4);

    // Style and equipment
    wxStaticBoxSizer* style = Group(0, "Style and Equipment");
    p = style->GetStaticBox();
    g = grid();
    AddOutput(g, p, 251, "Style");
    AddOutput(g, p, 664, "Equipment");
    style->Add(g, 0, wxEXPAND | wxALL, 4);
    wxSizer* b = buttons();
    AddButton(b, p, 506, "Choose Style...");
    AddButton(b, p, 585, "Style Details...");
    AddButton(b, p, 665, "Choose Equipment...");
    AddButton(b, p, 666, "Equipment Details...");
    style->Add(b, 0, wxEXPAND | wxALL, 4);
    AddCheck(style, p, 663, "Set Boil Volume Based on Equipment");

    // Ingredients
    wxStaticBoxSizer* ingredients = Group(0, "Ingredients");
    p = ingredients->GetStaticBox();
    // Has to come before the list is made: RowList reads headings and widths in its constructor
    // and doesn't look at the set again until the widths are stored.
    COptions::ResetIngredientColumns();
    // Style 0 leaves out wxLC_SINGLE_SEL, which is what lets several ingredients be selected
    // together; the mash step list below passes that flag.
    auto* list = new RowList(p, 247, 0, GetIngredientListColumns());
    Add(list);
    // Selecting reaches the presenter through the form; deselecting a row of the multiple
    // selection must too.
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { if (!m_filling && m_events) m_events->OnListSelection(247); });
    list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { if (m_activate) m_activate(247, int(e.GetIndex())); });
    // Hover tips: the row under the mouse shows its record's tip. The generic list's rows are
    // an inner window whose motion comes in its own coordinates, which its hit test takes.
    if (wxWindow* rowsWindow = ListRowsWindow(247)) {
        rowsWindow->Bind(wxEVT_MOTION, [this, list, rowsWindow](wxMouseEvent& e) {
            // The list still needs the motion event for its own mouse handling.
            e.Skip();
            int flags = 0;
            const int row = int(list->HitTest(e.GetPosition(), flags));
            // Motion events come many per row. Moving about inside row 3 stops here, so the
            // provider is asked once on entering the row and the tip isn't reset under the
            // pointer.
            if (row == m_tipRow)
                return;
            m_tipRow = row;
            // Below the last row the hit test gives -1, which leads to an empty text and so
            // removes the tip, as does an unset provider.
            const std::string tip = row >= 0 && m_tip ? m_tip(row) : std::string();
            if (tip.empty())
                rowsWindow->UnsetToolTip();
            else
                rowsWindow->SetToolTip(WxFrom1252(tip));
        });
    }
    ingredients->Add(list, 1, wxEXPAND | wxALL, 4);
    b = buttons();
    AddButton(b, p, 287, "Add Grain/Extract...");
    AddButton(b, p, 286, "Add Hops...");
    AddButton(b, p, 288, "Add Misc...");
    AddButton(b, p, 289, "Add Yeast...");
    AddButton(b, p, 354, "Add Water...");
    AddButton(b, p, 913, "Replace...");
    AddButton(b, p, 291, "Delete");
    AddButton(b, p, 292, "Increase Amount");
    AddButton(b, p, 293, "Decrease Amount");
    AddButton(b, p, 294, "Increase Time");
    AddButton(b, p, 295, "Decrease Time");
    AddButton(b, p, 718, "Add Item to My Ingredients");
    ingredients->Add(b, 0, wxEXPAND | wxALL, 4);

    // Estimates
    wxStaticBoxSizer* estimates = Group(0, "Estimates");
    p = estimates->GetStaticBox();
    // Four columns hold two caption and value pairs, so the order of the calls puts an estimate on
    // the left and its style range, where it has one, on the right. The 16 outputs make 32 cells,
    // or 8 rows.
    auto* est = new wxFlexGridSizer(4, 4, 10);
    AddOutput(est, p, 301, "Orig Gravity", 843);
    AddOutput(est, p, 306, "Style OG");
    AddOutput(est, p, 336, "Final Gravity");
    AddOutput(est, p, 307, "Style FG");
    AddOutput(est, p, 300, "Color", 844);
    AddOutput(est, p, 311, "Style Color");
    AddOutput(est, p, 161, "Bitterness (IBUs)", 845);
    AddOutput(est, p, 309, "Style IBU");
    AddOutput(est, p, 337, "Alcohol (ABV)");
    AddOutput(est, p, 308, "Style ABV");
    AddOutput(est, p, 981, "Bitterness Ratio");
    AddOutput(est, p, 310, "Style CO2");
    AddOutput(est, p, 556, "Total Grains");
    AddOutput(est, p, 153, "Total Hops");
    AddOutput(est, p, 338, "Actual ABV");
    AddOutput(est, p, 514, "Calories");
    estimates->Add(est, 0, wxEXPAND | wxALL, 4);
    // An empty panel whose background is the colour shown; SetSwatch paints it. Width -1 leaves
    // the width to the sizer, with the height at 22 pixels.
    auto* swatch = new wxPanel(p, 605, wxDefaultPosition, wxSize(-1, 22), wxBORDER_SIMPLE);
    estimates->Add(Add(swatch), 0, wxEXPAND | wxALL, 4);
    g = grid();
    AddEdit(g, p, 262, "Measured OG", 142);
    AddEdit(g, p, 263, "Measured FG", 143);
    estimates->Add(g, 0, wxEXPAND | wxALL, 4);

    // Mash
    wxStaticBoxSizer* mash = Group(399, "Mash Profile");
    p = mash->GetStaticBox();
    g = grid();
    AddEdit(g, p, 564, "Name");
    AddEdit(g, p, 268, "Brewhouse Efficiency (%)");
    mash->Add(g, 0, wxEXPAND | wxALL, 4);
    AddCheck(mash, p, 667, "Adjust Temp for Equipment");
    auto* steps = new RowList(p, 555, wxLC_SINGLE_SEL, GetOptions().m_columnSets[CS_MASH_STEPS]);
    Add(steps);
    // Overrides the 150 pixel height from the RowList constructor as the sizer's minimum, so this
    // list may be laid out down to 110 pixels.
    steps->SetMinSize(wxSize(-1, 110));
    steps->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { if (m_activate) m_activate(555, int(e.GetIndex())); });
    mash->Add(steps, 1, wxEXPAND | wxALL, 4);
    b = buttons();
    AddButton(b, p, 567, "Choose...");
    AddButton(b, p, 568, "Details...");
    AddButton(b, p, 565, "Add Step...");
    AddButton(b, p, 566, "Delete Step");
    AddButton(b, p, 497, "Up");
    AddButton(b, p, 498, "Down");
    AddButton(b, p, 569, "Efficiency Details...");
    mash->Add(b, 0, wxEXPAND | wxALL, 4);

    // Fermentation, carbonation, aging
    wxStaticBoxSizer* ferment = Group(0, "Fermentation and Carbonation");
    p = ferment->GetStaticBox();
    g = grid();
    AddChoice(g, p, 278, "Fermentation Type");
    AddEdit(g, p, 279, "Primary (days)");
    AddEdit(g, p, 571, "Primary Temp");
    // The days edit (280) and the temperature edit (572) share one cell under one caption, which
    // keeps the grid at two cells per row. The caption has an id so that code can change or hide
    // it.
    g->Add(Add(new wxStaticText(p, 401, "Secondary (days)")), 0, wxALIGN_CENTER_VERTICAL);
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (int id : {280, 572}) {
            auto* t = new wxTextCtrl(p, id, {}, wxDefaultPosition, wxSize(70, -1));
            Add(t);
            row->Add(t, 1, wxRIGHT, 4);
        }
        g->Add(row, 1, wxEXPAND);
    }
    g->Add(Add(new wxStaticText(p, 402, "Tertiary (days)")), 0, wxALIGN_CENTER_VERTICAL);
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        for (int id : {281, 573}) {
            auto* t = new wxTextCtrl(p, id, {}, wxDefaultPosition, wxSize(70, -1));
            Add(t);
            row->Add(t, 1, wxRIGHT, 4);
        }
        g->Add(row, 1, wxEXPAND);
    }
    AddChoice(g, p, 269, "Carbonation Type");
    AddEdit(g, p, 270, "Carbonation (Volumes)");
    AddEdit(g, p, 574, "Used");
    AddEdit(g, p, 406, "Beer Temp", 408);
    // The caption and both value texts start empty and are filled by id, so this row shows nothing
    // until then.
    g->Add(Add(new wxStaticText(p, 407, "")), 0, wxALIGN_CENTER_VERTICAL);
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->Add(Add(new wxStaticText(p, 146, "")), 0, wxRIGHT, 4);
        row->Add(Add(new wxStaticText(p, 147, "")), 0);
        g->Add(row, 0, wxALIGN_CENTER_VERTICAL);
    }
    AddEdit(g, p, 282, "Age for (Weeks)");
    AddEdit(g, p, 575, "Store at", 328);
    ferment->Add(g, 0, wxEXPAND | wxALL, 4);

    // Notes and the editor's own buttons
    wxStaticBoxSizer* notes = Group(0, "Notes");
    p = notes->GetStaticBox();
    auto* text = new wxTextCtrl(p, 210, {}, wxDefaultPosition, wxSize(-1, 90), wxTE_MULTILINE);
    Add(text);
    notes->Add(text, 1, wxEXPAND | wxALL, 4);
    b = buttons();
    AddButton(b, p, 1, "OK");
    AddButton(b, p, 777, "Cancel");
    AddButton(b, p, 912, "Save As...");
    AddButton(b, p, 9, "Help");
    notes->Add(b, 0, wxALL, 4);

    // Filled row by row: recipe and estimates, ingredients and mash, style and fermentation, then
    // notes alone. With one column the same order runs from top to bottom. The casts give the
    // braced list a single element type.
    m_groups = new wxFlexGridSizer(2, 6, 6);
    for (wxSizer* s : {static_cast<wxSizer*>(recipe), static_cast<wxSizer*>(estimates),
                       static_cast<wxSizer*>(ingredients), static_cast<wxSizer*>(mash),
                       static_cast<wxSizer*>(style), static_cast<wxSizer*>(ferment),
                       static_cast<wxSizer*>(notes)})
        m_groups->Add(s, 1, wxEXPAND);
    // Both columns grow from the start, which has to agree with m_wide beginning as true:
    // ArrangeForWidth acts on a change and would otherwise leave the grid in the wrong state.
    m_groups->AddGrowableCol(0);
    m_groups->AddGrowableCol(1);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_groups, 1, wxEXPAND | wxALL, 6);
    SetSizer(top);
    // Sets the scrollable area from the sizer's minimum size without resizing the panel itself.
    FitInside();
}

void CRecipeEditorPanel::ArrangeForWidth(int width)
{
    // Two columns only where both fit: a window just over the threshold whose groups need
    // more keeps one column rather than cutting off the right-hand groups.
    const int cols = m_groups->GetCols();
    // Two columns are set just long enough to measure them, and the old count is restored at once
    // because the early return below must leave the grid untouched.
    m_groups->SetCols(2);
    const int wideMinWidth = GetSizer()->CalcMin().GetWidth();
    m_groups->SetCols(cols);
    // Both tests must pass. A width of 1000 is narrow because the first is strict; 1100 is narrow
    // too if the two columns need 1150, and wide if they need 1050.
    const bool wide = width > kWideLayoutWidth && width >= wideMinWidth;
    if (wide == m_wide)
        return;
    m_wide = wide;
    // The same controls in one column of groups on a narrow window.
    if (m_groups->IsColGrowable(1))
        m_groups->RemoveGrowableCol(1);
    // A growable index must name an existing column. So column 1 stops growing before the count
    // drops to one, and is made growable again after the count is back at two.
    m_groups->SetCols(wide ? 2 : 1);
    if (wide)
        m_groups->AddGrowableCol(1);
    // The minimum size differs between the arrangements, so the scroll area is recomputed before
    // the groups are placed.
    FitInside();
    Layout();
}

// Picks the child that sits lowest: with a header at y 0 and another window at y 25, the second is
// returned. The result is null for an unknown id or a list without child windows, and Build then
// binds no hover tips.
wxWindow* CRecipeEditorPanel::ListRowsWindow(int id) const
{
    // The generic list has a header window on top and the rows' window below it.
    wxWindow* list = m_form.Find(id);
    wxWindow* rows = nullptr;
    if (list)
        for (wxWindow* child : list->GetChildren())
            if (!rows || child->GetPosition().y > rows->GetPosition().y)
                rows = child;
    return rows;
}

wxWindow* CRecipeEditorPanel::Control(int id) const
{
    return m_form.Find(id);
}

// Kept here as well as in the form, because the handler for deselected ingredient rows is bound by
// this panel and calls m_events directly. Null is allowed there and silences that handler.
void CRecipeEditorPanel::SetEvents(IFormEvents* events)
{
    m_events = events;
    m_form.SetEvents(events);
}

bool CRecipeEditorPanel::HasControl(int id) const { return m_form.HasControl(id); }
std::string CRecipeEditorPanel::GetText(int id) const { return m_form.GetText(id); }
void CRecipeEditorPanel::SetText(int id, const std::string& t) { m_form.SetText(id, t); }
void CRecipeEditorPanel::FillChoice(int id, const std::vector<std::string>& e) { m_form.FillChoice(id, e); }
int CRecipeEditorPanel::GetChoice(int id) const { return m_form.GetChoice(id); }
void CRecipeEditorPanel::SetChoice(int id, int index) { m_form.SetChoice(id, index); }
bool CRecipeEditorPanel::GetCheck(int id) const { return m_form.GetCheck(id); }
void CRecipeEditorPanel::SetCheck(int id, bool checked) { m_form.SetCheck(id, checked); }
int32_t CRecipeEditorPanel::GetDate(int id) const { return m_form.GetDate(id); }
void CRecipeEditorPanel::SetDate(int id, int32_t time) { m_form.SetDate(id, time); }
void CRecipeEditorPanel::Enable(int id, bool enabled) { m_form.Enable(id, enabled); }
void CRecipeEditorPanel::Show(int id, bool shown) { m_form.Show(id, shown); }
void CRecipeEditorPanel::Focus(int id) { m_form.Focus(id); }

// An unknown id or an unchanged weight returns early, which spares a layout pass when the
// presenter repeats the same state.
void CRecipeEditorPanel::SetBold(int id, bool bold)
{
    wxWindow* w = m_form.Find(id);
    const wxFontWeight weight = bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;
    if (!w || w->GetFont().GetWeight() == weight)
        return;
    m_form.SetBold(id, bold);
    if (w->GetContainingSizer())
        w->GetContainingSizer()->Layout();  // a bold text is wider
}

// Compares in the control's own encoding, so setting the same text again causes no layout. When
// the text does change, its sizer is laid out again, since a longer label would otherwise be cut
// off at its old size.
void CRecipeEditorPanel::SetLabel(int id, const std::string& text)
{
    wxWindow* w = m_form.Find(id);
    if (!w || w->GetLabel() == WxFrom1252(text))
        return;
    m_form.SetLabel(id, text);
    if (w->GetContainingSizer())
        w->GetContainingSizer()->Layout();
}

void CRecipeEditorPanel::FillList(int id, const std::vector<std::vector<std::string>>& rows)
{
    if (auto* l = dynamic_cast<RowList*>(Control(id))) {
        // Two guards are needed: Mute covers the events the form forwards, and m_filling covers
        // the deselect handler bound in Build, which bypasses the form.
        m_form.Mute(true);
        m_filling = true;
        // Row numbers now stand for other records, so the remembered row is dropped and the next
        // move over a row asks for its tip afresh.
        m_tipRow = -1;
        l->SetRows(rows);
        m_filling = false;
        m_form.Mute(false);
    }
}

// With several rows selected this gives the topmost, not the focused one. It is -1 when nothing is
// selected or the id is not one of the two lists.
int CRecipeEditorPanel::GetListSelection(int id) const
{
    auto* l = dynamic_cast<RowList*>(Control(id));
    if (!l)
        return -1;
    const auto rows = l->Selected();
    return rows.empty() ? -1 : rows.front();
}

void CRecipeEditorPanel::SetListSelection(int id, int row)
{
    // A negative row becomes an empty selection, which clears the list, and as the focus index it
    // moves nothing. Row 2 selects and focuses row 2 alone.
    SetListSelections(id, row >= 0 ? std::vector<int>{row} : std::vector<int>{}, row);
}

std::vector<int> CRecipeEditorPanel::GetListSelections(int id) const
{
    auto* l = dynamic_cast<RowList*>(Control(id));
    return l ? l->Selected() : std::vector<int>{};
}

// Guarded like FillList, so restoring a selection after a refill doesn't reach the presenter as a
// user's click. Refill first: rows are matched against the items the list holds now.
void CRecipeEditorPanel::SetListSelections(int id, const std::vector<int>& rows, int focus)
{
    if (auto* l = dynamic_cast<RowList*>(Control(id))) {
        m_form.Mute(true);
        m_filling = true;
        l->Select(rows, focus);
        m_filling = false;
        m_form.Mute(false);
    }
}

// Splits the colour into its red, green and blue parts for wx and repaints with the background
// erased, so the new colour shows. An unknown id does nothing.
void CRecipeEditorPanel::SetSwatch(int id, ColorRef color)
{
    if (wxWindow* w = Control(id)) {
        w->SetBackgroundColour(wxColour(ColorRed(color), ColorGreen(color), ColorBlue(color)));
        w->Refresh(true);
    }
}
