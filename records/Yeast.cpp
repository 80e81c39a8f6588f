/*
 * Implements a yeast record: its block layout, its texts by field id, tag reading and writing,
 * comparison, merging and its HTML page. Numeric ids tie these together: kYeastTags turns a tag
 * name into an id, SetFieldFromTag stores a text under that id, and GetFieldText makes the text
 * that lists, templates and the HTML page show. Temperatures are held in Fahrenheit and the
 * starter size in US fluid ounces, whatever the display units, and are converted on the way in and
 * out. The choice fields hold 1-based indexes into the name arrays, so the order of those names is
 * part of the stored data.
 */
#include "records/Yeast.h"

#include <charconv>
#include <climits>
#include <cstring>

#include "model/Helpers.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "platform/TimeUtil.h"
#include "report/ReportWriter.h"

namespace {

// A new name belongs just before the closing null: put in earlier, it would change the meaning of
// indexes already stored, such as 3 for Wine.
const char* const kTypeNames[] = {nullptr, "Ale", "Lager", "Wine", "Champagne", "Wheat", nullptr};
const char* const kFormNames[] = {nullptr, "Liquid", "Dry", "Slant", "Culture", nullptr};
const char* const kFlocculationNames[] = {nullptr, "Low", "Medium", "High", "Very High", nullptr};

// Each pair starts with a field id, and {0, 0} closes the table. The ids listed here all have a
// case in GetFieldText; one without a case would yield an empty text.
constexpr ColumnDef kYeastColumns[] = {
    {150, 1100}, {152, 900}, {318, 900}, {319, 900}, {320, 800}, {322, 1000}, {321, 700},
    {323, 800},  {324, 800}, {326, 700}, {705, 800}, {284, 800}, {325, 1200}, {635, 600},
    {210, 1200}, {316, 900}, {703, 800}, {704, 800}, {706, 1000}, {499, 900}, {985, 800},
    {0, 0},
};

// Scanned in order on every lookup.
constexpr TagEntry kYeastTags[] = {
    {"NAME", 150},           {"TYPE", 152},          {"FORM", 320},
    {"AMOUNT", 775},         {"DISPLAY_AMOUNT", 705}, {"AMOUNT_IS_WEIGHT", 774},
    {"LABORATORY", 318},     {"PRODUCT_ID", 319},    {"MIN_TEMPERATURE", 816},
    {"MAX_TEMPERATURE", 817}, {"FLOCCULATION", 321}, {"NOTES", 210},
    {"ATTENUATION", 322},    {"BEST_FOR", 325},      {"TIMES_CULTURED", 703},
    {"MAX_REUSE", 704},      {"ADD_TO_SECONDARY", 815}, {"CULTURE_DATE", 706},
    {"INVENTORY", 316},      {"DISP_MIN_TEMP", 772}, {"DISP_MAX_TEMP", 773},
    {"UNIT_PRICE", 985},     {"COST", 984},          {nullptr, 0},
};

// The 1-based index of the choice whose name equals the text exactly; 0 when none does.
int FindExactChoice(const char* const* names, const std::string& text)
{
    // Starts at 1 because entry 0 is null and would end the loop at once. "Wheat" gives 5; "wheat"
    // gives 0, since case counts.
    for (int i = 1; names[i]; ++i)
        if (text == names[i])
            return i;
    return 0;
}

// A whole number as the C library's integer conversion reads it (leading blanks, a sign,
// digits; anything else ends it), held to the range of an int.
int32_t ReadWholeNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    // One sign at most is consumed, so "+-5" stops at the "-" and gives 0, as does a text with no
    // digits.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        // Checking after each digit stops the loop long before a long long could overflow.
        // "-2147483648" also lands here, because its magnitude is one above INT32_MAX, and
        // INT32_MIN is its exact value.
        if (v > INT32_MAX)
            return negative ? INT32_MIN : INT32_MAX;
    }
    return int32_t(negative ? -v : v);
}

std::string Number(double value, int decimals)
{
    return FormatNumber(value, true, decimals);
}

const char* YesNo(int32_t flag)
{
    return flag ? "Yes" : "No";
}

// The initializer makes the call during static initialization; the constant exists only to trigger
// it. The function registered returns a new object that its caller must delete.
const bool kRegistered = RegisterItemType(TYPE_YEAST, []() -> CDbItem* { return new CYeast; });

}  // namespace

CYeast::CYeast()
{
    CopyToCharArray(m_name, "My Yeast Culture");
    // Replaces the header's 0 with 50 mL, stored as about 1.69 fl oz. Fields not set here keep
    // their initializers from the header.
    m_starterSize = ConvertVolume(50, UNIT_ML, UNIT_FLOZ);
    // A date of 0 would make Serialize take the record for one without culture history and reset
    // its counts and amount on loading.
    m_lastCultured = NowSeconds();
}

const block::Layout<CYeast>& CYeast::BlockLayout()
{
    // Built once, on first use. Each entry starts where the previous one ends, for example name at
    // 8 plus 128 bytes gives laboratory at 136, and the last gap ends at 888 + 4 = 892, which is
    // kBlockSize. The offsets describe the stored block and not the object in memory: attenuation
    // sits at 276, which is no multiple of 8. Moving an entry changes how existing records are
    // read.
    static const block::Layout<CYeast> layout = block::Layout<CYeast>(kBlockSize)
        .I32(0, &CYeast::m_reserved, "reserved")
        .I32(4, &CYeast::m_lastModified, "last modified")
        .Chars(8, &CYeast::m_name, "name")
        .Chars(136, &CYeast::m_laboratory, "laboratory")
        .Chars(200, &CYeast::m_productId, "product number")
        .I32(264, &CYeast::m_yeastType, "yeast type")
        .I32(268, &CYeast::m_form, "form")
        .I32(272, &CYeast::m_flocculation, "flocculation")
        .F64(276, &CYeast::m_attenuation, "attenuation")
        .F64(284, &CYeast::m_minTemperature, "min temperature")
        .F64(292, &CYeast::m_maxTemperature, "max temperature")
        .Chars(300, &CYeast::m_notes, "notes")
        .Chars(556, &CYeast::m_bestFor, "best for")
        .F64(748, &CYeast::m_starterSize, "starter size")
        .I32(756, &CYeast::m_useStarter, "use starter")
        .I32(760, &CYeast::m_addToSecondary, "add to secondary")
        .F64(764, &CYeast::m_inventory, "inventory")
        .I32(772, &CYeast::m_inRecipe, "in recipe")
        .I32(776, &CYeast::m_timesCultured, "times cultured")
        .I32(780, &CYeast::m_maxReuse, "max reuse")
        .I32(784, &CYeast::m_lastCultured, "last cultured")
        .F64(788, &CYeast::m_amount, "amount")
        .F64(796, &CYeast::m_unitPrice, "unit price")
        .F64(804, &CYeast::m_purchaseIncrement, "purchase increment")
        .Gap(812, 76, "reserved")
        .Gap(888, 4, "unused")
        .Done();
    return layout;
}

void CYeast::Serialize(CArchive& ar)
{
    // Must come first: on loading it fills the fields that the checks below examine. When storing,
    // the method ends right after it, so values are written as they stand.
    SerializeBase(ar);
    if (ar.IsStoring())
        return;
    // Repairs of older or damaged records.
    if (m_addToSecondary != 0 && m_addToSecondary != 1)
        m_addToSecondary = 0;
    if (m_inRecipe > 1 || m_inRecipe < 0)
        m_inRecipe = 0;
    // A zero date marks a record without culture data, so the counts and the amount get their
    // defaults together. Setting the date to now keeps the repair from running again on the next
    // load, once the record has been stored.
    if (m_lastCultured == 0) {
        m_timesCultured = 0;
        m_maxReuse = 5;
        m_lastCultured = NowSeconds();
        m_amount = 1;
    }
    // Both must be zero. A price of 0 with an increment of 1 is kept, so a free yeast stays free.
    if (m_unitPrice == 0 && m_purchaseIncrement == 0) {
        m_unitPrice = 6.0;
        m_purchaseIncrement = 1;
    }
}

// A null pointer, another item type or the object itself leaves this record unchanged, because
// dynamic_cast gives null for the first two. UpdateFrom relies on the whole object being assigned
// otherwise.
void CYeast::CopyFrom(const CDbItem* other)
{
    // Only a yeast has a block of this shape to copy.
    if (auto o = dynamic_cast<const CYeast*>(other); o && o != this)
        *this = *o;
}

const char* const* CYeast::GetTypeNames() { return kTypeNames; }
const char* const* CYeast::GetFormNames() { return kFormNames; }
const char* const* CYeast::GetFlocculationNames() { return kFlocculationNames; }

// ---- field texts ----

bool CYeast::GetFieldText(int fieldId, std::string& text, int flags) const
{
    // FT_BARE asks for the value without unit or currency symbol. The text is cleared before the
    // switch, so an unknown id returns false with an empty text.
    const bool bare = (flags & FT_BARE) != 0;
    const COptions& options = GetOptions();
    text.clear();
    switch (fieldId) {
    case 150:
        text = ReadCharArray(m_name);
        return true;
    case 151: {
        text = ReadCharArray(m_name);
        const std::string lab = ReadCharArray(m_laboratory);
        const std::string product = ReadCharArray(m_productId);
        // The product number appears only together with a laboratory. "House Ale" from "Lab A"
        // with product "12" becomes "House Ale (Lab A #12)"; without a laboratory the number is
        // left out.
        if (!lab.empty()) {
            text += " (" + lab;
            if (!product.empty())
                text += " #" + product;
            text += ")";
        }
        // Calls back into this method for field 705 with the same flags, so a bare text also shows
        // the starter without its unit.
        if (m_useStarter)
            text += " [Starter " + GetFieldText(705, flags) + "]";
        if (m_addToSecondary)
            text += " [Add to Secondary]";
        if (m_timesCultured > 0)
            text += " [Cultured]";
        return true;
    }
    case 152:
        text = ChoiceName(kTypeNames, m_yeastType);
        return true;
    case 210:
        text = ReadCharArray(m_notes);
        return true;
    case 284:
        text = Number(m_amount, 0);
        if (!bare)
            text += " Pkgs";
        return true;
    case 303:
        text = std::string("Yeast-") + ChoiceName(kTypeNames, m_yeastType);
        return true;
    case 316:
        text = Number(m_inventory, 0);
        if (!bare)
            text += " Pkgs";
        return true;
    case 318:
        text = ReadCharArray(m_laboratory);
        return true;
    case 319:
        text = ReadCharArray(m_productId);
        return true;
    case 320:
        text = ChoiceName(kFormNames, m_form);
        return true;
    case 321:
        text = ChoiceName(kFlocculationNames, m_flocculation);
        return true;
    case 322:
        text = FormatPercent(m_attenuation, bare);
        return true;
    case 323:
    case 324: {
        // Follows the display setting, unlike 816 and 817 below, which give the same two limits in
        // Celsius whatever the user has chosen.
        const int unit = options.m_temperatureUnit;
        const double f = fieldId == 323 ? m_minTemperature : m_maxTemperature;
        text = Number(ConvertTemperature(f, UNIT_F, unit), 1);
        if (!bare)
            text += std::string(" ") + UnitName(unit);
        return true;
    }
    case 325:
        text = ReadCharArray(m_bestFor);
        return true;
    case 326:
        text = YesNo(m_useStarter);
        return true;
    // A known field with no content for a yeast: true with the text left empty, where an unknown
    // id gives false.
    case 491:
        return true;
    case 499:
        GetModifiedText(text);
        return true;
    case 635:
        text = YesNo(m_addToSecondary);
        return true;
    case 703:
        text = std::to_string(m_timesCultured);
        return true;
    case 704:
        text = std::to_string(m_maxReuse);
        return true;
    case 705: {
        const int unit = options.m_yeastUnit;
        // Rounded to a whole number in the chosen unit: the default starter reads as 2 in fluid
        // ounces and as 50 in millilitres.
        text = Number(ConvertVolume(m_starterSize, UNIT_FLOZ, unit), 0);
        if (!bare)
            text += std::string(" ") + UnitName(unit);
        return true;
    }
    case 706:
        text = FormatShortDate(m_lastCultured);
        return true;
    // Constant, because AMOUNT (775) writes the starter as a volume in litres and not as a weight.
    case 774:
        text = "FALSE";
        return true;
    case 775:
        // Litres make small starters tiny numbers, 0.05 for 50 mL, hence seven decimals.
        // SetFieldFromTag converts the same tag back from litres.
        text = Number(ConvertVolume(m_starterSize, UNIT_FLOZ, UNIT_L), 7);
        return true;
    case 815:
        text = m_addToSecondary ? "TRUE" : "FALSE";
        return true;
    case 816:
    case 817: {
        const double f = fieldId == 816 ? m_minTemperature : m_maxTemperature;
        // Four decimals keep the round trip close: 65 F is written as 18.3333 C and reads back as
        // 64.99994 F.
        text = Number(ConvertTemperature(f, UNIT_F, UNIT_C), 4);
        return true;
    }
    case 984:
        // The cost of all packages: 2 at 6.00 give 12.00. The symbol goes in front here, but after
        // the number in the price per package below.
        text = Number(m_unitPrice * m_amount, options.m_currencyDecimals);
        if (!bare)
            text = ReadCharArray(options.m_currencySymbol) + text;
        return true;
    case 985:
        text = Number(m_unitPrice, options.m_currencyDecimals);
        if (!bare)
            text += " " + ReadCharArray(options.m_currencySymbol) + "/Pkg";
        return true;
    default:
        return false;
    }
}

bool CYeast::IsNumericField(int fieldId) const
{
    switch (fieldId) {
    case 284: case 316: case 322: case 323: case 324: return true;
    default: return false;
    }
}

bool CYeast::CompareKey(const CDbItem* other, int fieldId, int& result, bool& final) const
{
    auto o = dynamic_cast<const CYeast*>(other);
    if (fieldId != 706 || !o)
        return false;
    // Compares the stored seconds, since the short date text need not sort in time order. For
    // other fields or item types the method returns false earlier, leaving result and final as the
    // caller passed them.
    result = m_lastCultured < o->m_lastCultured ? -1 : m_lastCultured > o->m_lastCultured ? 1 : 0;
    final = false;
    return true;
}

// ---- prices ----

void CYeast::SetPriceText(const std::string& text)
{
    m_unitPrice = ParseNumber(text);
}

void CYeast::GetPriceText(std::string& price, std::string& unitLabel) const
{
    const COptions& options = GetOptions();
    // Number and label are returned apart, so the number alone can be handed back to SetPriceText.
    // Field 985 shows the same two pieces joined.
    price = Number(m_unitPrice, options.m_currencyDecimals);
    unitLabel = ReadCharArray(options.m_currencySymbol) + "/Pkg";
}

// ---- BeerXML and templates ----

void CYeast::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    // Ids with no case below change nothing, so COST or DISPLAY_AMOUNT, which other fields already
    // determine, can appear in the input without effect.
    switch (ScanTagTable(kYeastTags, tag)) {
    case 150: CopyToCharArray(m_name, text); break;
    case 152:
        // A name that is not in the list gives 0, which skips the assignment: the field keeps its
        // earlier value and never receives index 0. Form and flocculation work the same way.
        if (int i = FindExactChoice(kTypeNames, text))
            m_yeastType = i;
        break;
    case 320:
        if (int i = FindExactChoice(kFormNames, text))
            m_form = i;
        break;
    case 321:
        if (int i = FindExactChoice(kFlocculationNames, text))
            m_flocculation = i;
        break;
    case 775: m_starterSize = ConvertVolume(ParseXmlNumber(text), UNIT_L, UNIT_FLOZ); break;
    case 318: CopyToCharArray(m_laboratory, text); break;
    case 319: CopyToCharArray(m_productId, text); break;
    // Tags carry Celsius, the field holds Fahrenheit: "20" is stored as 68.
    case 816: m_minTemperature = ConvertTemperature(ParseXmlNumber(text), UNIT_C, UNIT_F); break;
    case 817: m_maxTemperature = ConvertTemperature(ParseXmlNumber(text), UNIT_C, UNIT_F); break;
    case 210: CopyToCharArray(m_notes, text); break;
    case 322: m_attenuation = ParseXmlNumber(text); break;
    case 325: CopyToCharArray(m_bestFor, text); break;
    case 703: m_timesCultured = ReadWholeNumber(text); break;
    case 704: m_maxReuse = ReadWholeNumber(text); break;
    case 815: m_addToSecondary = ParseXmlBool(text); break;
    case 316: m_inventory = ParseXmlNumber(text); break;
    default: break;  // unknown, or a tag that is written but not read
    }
}

bool CYeast::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    // An unknown tag should end as id 0, for which WriteTemplateFieldText returns false;
    // ExpandTemplate then puts the variable back into the output as written.
    int id = ScanTagTable(kYeastTags, tag);
    bool bare = true;
    // Ids 772 and 773 have no case in GetFieldText. They are mapped to the limits in the display
    // unit and written with the unit name, while MIN_TEMPERATURE and MAX_TEMPERATURE stay bare
    // Celsius numbers. Inventory and the display amount also carry their unit.
    if (id == 772 || id == 773) {
        id = id == 772 ? 323 : 324;
        bare = false;
    } else if (id == 316 || id == 705) {
        bare = false;
    }
    return WriteTemplateFieldText(this, writer, id, bare, flags);
}

// ---- comparison and merge ----

bool CYeast::IsEqual(const CDbItem* other) const
{
    auto o = dynamic_cast<const CYeast*>(other);
    if (!o)
        return false;
    // Numbers must match exactly, without tolerance, and texts are compared as strings rather than
    // as whole arrays. The recipe mark m_inRecipe is left out, so a yeast in a recipe can equal
    // the same yeast outside one. A new field that matters to users needs adding here too.
    return m_addToSecondary == o->m_addToSecondary && m_attenuation == o->m_attenuation &&
           ReadCharArray(m_bestFor) == ReadCharArray(o->m_bestFor) &&
           m_lastCultured == o->m_lastCultured && m_flocculation == o->m_flocculation &&
           m_form == o->m_form && ReadCharArray(m_laboratory) == ReadCharArray(o->m_laboratory) &&
           m_maxReuse == o->m_maxReuse && ReadCharArray(m_name) == ReadCharArray(o->m_name) &&
           m_amount == o->m_amount && m_inventory == o->m_inventory &&
           ReadCharArray(m_notes) == ReadCharArray(o->m_notes) &&
           ReadCharArray(m_productId) == ReadCharArray(o->m_productId) &&
           m_starterSize == o->m_starterSize && m_unitPrice == o->m_unitPrice &&
           m_purchaseIncrement == o->m_purchaseIncrement && m_useStarter == o->m_useStarter &&
           m_maxTemperature == o->m_maxTemperature && m_minTemperature == o->m_minTemperature &&
           m_timesCultured == o->m_timesCultured && m_yeastType == o->m_yeastType;
}

int CYeast::MatchScore(const CDbItem* other) const
{
    auto o = dynamic_cast<const CYeast*>(other);
    // Name, laboratory and product number must all agree; otherwise the score is 0 and nothing
    // else counts.
    if (!o || ReadCharArray(m_name) != ReadCharArray(o->m_name) ||
        ReadCharArray(m_laboratory) != ReadCharArray(o->m_laboratory) ||
        ReadCharArray(m_productId) != ReadCharArray(o->m_productId))
        return 0;
    // A score past this point runs from 500 to 1342. Form weighs 300, more than the 142 points of
    // all the smaller fields together, so a record of the same type and form beats one that has
    // the same type but another form.
    int score = m_yeastType == o->m_yeastType ? 900 : 500;
    if (m_form == o->m_form)
        score += 300;
    if (m_addToSecondary == o->m_addToSecondary)
        score += 49;
    if (m_flocculation == o->m_flocculation)
        score += 25;
    if (m_attenuation == o->m_attenuation)
        score += 25;
    if (m_minTemperature == o->m_minTemperature)
        score += 10;
    if (m_maxTemperature == o->m_maxTemperature)
        score += 10;
    if (m_amount == o->m_amount)
        score += 8;
    if (ReadCharArray(m_notes) == ReadCharArray(o->m_notes))
        score += 9;
    if (ReadCharArray(m_bestFor) == ReadCharArray(o->m_bestFor))
        score += 5;
    // Looks at this record's own stock only, so swapping the two records can change the score by
    // one.
    if (m_inventory == 0)
        score += 1;
    return score;
}

void CYeast::UpdateFrom(const CDbItem* other)
{
    if (!dynamic_cast<const CYeast*>(other))
        return;
    // The local stock and culture history stay.
    const double inventory = m_inventory;
    // These have to be saved before CopyFrom, which overwrites the whole object. Everything not
    // saved here, price and package amount included, is taken from the other record.
    const int32_t timesCultured = m_timesCultured, maxReuse = m_maxReuse;
    const int32_t lastCultured = m_lastCultured;
    CopyFrom(other);
    m_inventory = inventory;
    m_timesCultured = timesCultured;
    m_maxReuse = maxReuse;
    m_lastCultured = lastCultured;
}

// ---- amounts ----

void CYeast::ScaleAmount(double factor)
{
    // Scales the packages only; the starter size stays as it is.
    m_amount *= factor;
}

void CYeast::StepAmount(int dir)
{
    // Any dir that is not positive steps down, 0 included. From half a package a step down gives
    // -0.5, which is then raised to 0.
    m_amount += dir > 0 ? 1.0 : -1.0;
    if (m_amount < 0)
        m_amount = 0;
}

// ---- lists, tips and pages ----

const ColumnDef* CYeast::GetColumns() const
{
    return kYeastColumns;
}

bool CYeast::GetTipText(std::string& text) const
{
    text = ReadCharArray(m_name) + "\n";
    text += ReadCharArray(m_notes);
    const std::string bestFor = ReadCharArray(m_bestFor);
    if (!bestFor.empty()) {
        // back() needs a non-empty text, which the newline after the name guarantees. With empty
        // notes that newline is already last, so no blank line is added.
        if (text.back() != '\n')
            text += "\n";
        text += "Use for: " + bestFor;
    }
    return true;
}

void CYeast::SetName(const std::string& name)
{
    CopyToCharArray(m_name, name);
}

bool CYeast::WriteHtml(CReportWriter* writer)
{
    if (!writer)
        return false;
    auto row = [&](CReportWriter::FieldCell a, CReportWriter::FieldCell b) { writer->WriteFieldRow(this, a, b); };
    // Has to come before any other output, because BeginPage empties the writer's buffer.
    writer->BeginPage(ReadCharArray(m_name));
    writer->BeginTable(nullptr, false);
    row({"Laboratory", 318}, {"Flocculation", 321});
    row({"Product Number", 319}, {"Average Attenuation", 322});
    row({"Type", 152}, {"Minimum Temp", 323});
    row({"Form", 320}, {"Maximum Temp", 324});
    writer->Append("<td><br></td>\n");
    row({"Size", 284}, {"Times Cultured", 703});
    row({"Inventory", 316}, {"Max Culture Reuse", 704});
    row({"Use Starter", 326}, {"Last Cultured", 706});
    // The empty right cell has no label, so WriteFieldRow leaves it out.
    row({"Add to Secondary", 635}, {});
    writer->EndTable();
    writer->WriteLineBreak();
    // An empty text writes neither label nor paragraph, but the line breaks around it remain.
    writer->WriteParagraph("Best For", ReadCharArray(m_bestFor));
    writer->WriteLineBreak();
    writer->WriteLineBreak();
    writer->WriteParagraph("Notes", ReadCharArray(m_notes));
    writer->EndPage();
    return true;
}
