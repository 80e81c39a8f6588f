// The item chooser: the one modal dialog through which a record is picked from a table (an
// ingredient for a recipe, a style, a mash, equipment or water profile, a hop for a tool).
// What the dialog does is decided by which controls its template holds: the template table
// below is the one list of each template's controls, the wx dialog builds exactly those and
// the model asks the form which controls exist.
//
// The model lists the source table's records through the filter (the rows never own them),
// sorted by the column set, drops records that are not in stock when asked (judged from the
// stored number, never from the rounded display text), copies the chosen record into the
// result record on OK and reads the amount boxes the template shows into it. New... and
// Edit... change the table through the document's undoable operations; a refill keeps the
// selection as the record selected, not as a position. After Close the model holds no pointer
// into the table.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/Folder.h"
#include "views/Form.h"

class CColumnSet;
class CItemFilter;
class CMaltquillDoc;

enum ChooserTemplateId : int {
    IDD_CHOOSE_HOPS = 228,        // recipe editor: weight, alpha, time, use, dry-hop days
    IDD_CHOOSE_GRAIN = 296,       // weight, grain filter, late extract
    IDD_CHOOSE_YEAST = 332,       // packages, starter
    IDD_CHOOSE_WATER = 353,       // volume
    IDD_CHOOSE_MISC = 374,        // amount with a unit word
    IDD_CHOOSE_HOPS_PLAIN = 397,  // hop age tool: no amount
    IDD_CHOOSE_PROFILE = 507,     // styles, mash and equipment profiles
    IDD_CHOOSE_HOPS_WEIGHT = 520, // weight only
    IDD_CHOOSE_HOPS_TIME = 525,   // bitterness tool: weight and time, no Edit...
};

enum ChooserControlId : int {
    IDC_CHOOSE_ALPHA = 148,
    IDC_CHOOSE_AMOUNT = 153,        // weight (hops, grain) or packages (yeast)
    IDC_CHOOSE_TIME = 156,          // boil time, minutes
    IDC_CHOOSE_VOLUME = 158,
    IDC_CHOOSE_VOLUME_UNIT = 159,
    IDC_CHOOSE_LIST = 229,
    IDC_CHOOSE_WEIGHT_UNIT = 230,
    IDC_CHOOSE_STARTER_UNIT = 231,
    IDC_CHOOSE_NEW = 259,
    IDC_CHOOSE_MISC_AMOUNT = 284,
    IDC_CHOOSE_EDIT = 290,
    IDC_CHOOSE_ALL = 297,
    IDC_CHOOSE_GRAINS = 298,
    IDC_CHOOSE_EXTRACTS = 299,
    IDC_CHOOSE_USE_STARTER = 326,
    IDC_CHOOSE_MISC_UNIT = 368,
    IDC_CHOOSE_TIME_CAPTION = 486,
    IDC_CHOOSE_TIME_UNIT = 487,
    IDC_CHOOSE_DRY_DAYS = 524,
    IDC_CHOOSE_DRY_UNIT = 526,
    IDC_CHOOSE_HOP_USE = 668,
    IDC_CHOOSE_STARTER = 705,
    IDC_CHOOSE_IN_STOCK = 726,
    IDC_CHOOSE_LATE_MINUTES = 955,
    IDC_CHOOSE_LATE_CHECK = 956,
    IDC_CHOOSE_LATE_UNIT = 957,
    IDC_CHOOSE_HELP = 57670,
};

// One control of a template beyond the list, OK, Cancel and Help.
struct ChooserControl {
    enum Kind { Edit, Label, Check, Radio, Combo, Button };
    int id = 0;
    Kind kind = Edit;
    std::string text;     // caption of labels, checks, radios and buttons
    std::string caption;  // text of an id-less label before an edit ("Weight:")
    std::string after;    // text of an id-less label after it ("%", "Pkgs")
};

struct ChooserTemplate {
    int id = 0;
    std::string caption;
    bool hasNew = true;
    bool hasEdit = true;
    // In the order the dialog lays them out; New... and Edit... are listed here too.
    std::vector<ChooserControl> controls;

    bool Has(int controlId) const;
};

// Every chooser template; null for an id that is none.
const std::vector<ChooserTemplate>& ChooserTemplates();
const ChooserTemplate* FindChooserTemplate(int id);
// The template that chooses a record of an item type with amounts (recipe use).
int ChooserTemplateFor(int itemType);

// The stock a table record holds, in its stored unit (hops and fermentables oz, yeast
// packages, misc its own amount unit); records without stock read their inventory text.
double StoredStock(const CDbItem& record);
// Whether a record counts as in stock: its stored stock is not within 0.0005 of zero.
bool IsInStock(const CDbItem& record);
// The settings' in-stock flag of a chooser result type (hops, grain, yeast, misc), or null.
int32_t* InStockFlag(int itemType);

class CChooserModel : public IFormEvents {
public:
    // Adds a copy of item to the table undoably (the document's add); the record added.
    using AddFn = std::function<CDbItem*(CFolder* table, int type, const CDbItem& item)>;
    // Opens a record's editor; the edited copy on OK, null on Cancel.
    using EditFn = std::function<CDbItem*(const CDbItem& record)>;
    // Tells the window which button is the default: OK with a selection, Cancel without.
    using DefaultFn = std::function<void(bool okIsDefault)>;

    explicit CChooserModel(int templateId);
    ~CChooserModel() override;
    CChooserModel(const CChooserModel&) = delete;
    CChooserModel& operator=(const CChooserModel&) = delete;

    // The model owns result and filter from here on. source may be null (nothing listed).
    void Setup(CMaltquillDoc* doc, CFolder* source, const CColumnSet* columns,
               std::unique_ptr<CDbItem> result, std::unique_ptr<CItemFilter> filter);
    // The target batch size (US fl oz) a misc amount is scaled to.
    void SetBatchSize(double flOz) { m_batchSize = flOz; }
    void SetHideNew(bool hide) { m_hideNew = hide; }
    // Without these the document's add and the editor registry are used.
    void SetAddFn(AddFn fn) { m_add = std::move(fn); }
    void SetEditFn(EditFn fn) { m_edit = std::move(fn); }
    void SetDefaultFn(DefaultFn fn) { m_default = std::move(fn); }

    void Attach(IForm* form) { m_form = form; }
    const ChooserTemplate* Template() const { return m_template; }

    // The opening exchange: amount boxes from the result record, the in-stock box from the
    // settings, the list filled.
    void Load();
    // OK: copies the selected row into the result record and reads the amount boxes into it.
    // False (nothing chosen) without a selection; the dialog then stays open.
    bool Ok();
    // A double click on the list: true when the dialog should end with OK (a row selected).
    bool OnDoubleClick();
    // The dialog is closing: forget the rows and the selection.
    void Close();

    // The result record (owned until taken).
    CDbItem* Result() const { return m_result.get(); }
    std::unique_ptr<CDbItem> TakeResult() { return std::move(m_result); }
    // A result that is handed back: chosen on OK and not unnamed.
    bool Chosen() const { return m_chosen; }
    // The volume of the last selected water profile with a positive volume (fl oz), else 0.
    double WaterVolume() const { return m_waterVolume; }

    // The rows listed now (not owned).
    int GetRowCount() const { return m_rows.GetCount(); }
    CDbItem* GetRow(int row) const { return m_rows.GetAt(row); }
    int SelectedRow() const;
    // The hover tip of a row (empty when none).
    std::string TipText(int row) const;
    // Refills the rows and the list, keeping the selected record selected when still listed.
    void RefreshList();

    // IFormEvents
    void OnTextChanged(int) override {}
    void OnLeave(int id) override;
    void OnClicked(int id) override;
    void OnChoiceChanged(int id) override;
    void OnListSelection(int id) override;

    // The exchange of the result record's amount boxes (one per result kind).
    class Exchange;

private:
    void UpdateButtons();
    void CheckGrainFilter();
    void SetTimeState();
    void NewRecord();
    void EditRecord();
    bool SaveSelection();
    int ResultType() const;

    const ChooserTemplate* m_template;
    int m_templateId;
    CMaltquillDoc* m_doc = nullptr;
    CFolder* m_source = nullptr;
    const CColumnSet* m_columns = nullptr;
    std::unique_ptr<CDbItem> m_result;
    std::unique_ptr<CItemFilter> m_filter;
    std::unique_ptr<Exchange> m_exchange;
    CFolder m_rows;  // not owning; row n of the list is item n
    const CDbItem* m_selected = nullptr;  // the selected record, compared, never read
    double m_batchSize = 0;
    double m_waterVolume = 0;
    bool m_hideNew = false;
    bool m_chosen = false;
    IForm* m_form = nullptr;
    AddFn m_add;
    EditFn m_edit;
    DefaultFn m_default;
};
