/*
 * Holds one beer style and turns it into a stored block, display text, template output, import
 * input and a report page. Field ids tie these paths together: the tag table maps a tag to an id,
 * SetFieldFromTag writes the member behind that id, and GetFieldText formats it for templates,
 * ranges and columns. Range texts are built by calling GetFieldText again for their two ends.
 * IsEqual and MatchScore read the members directly instead. Gravities are held as SG and converted
 * to the user's unit only when display text is made.
 */
#include "records/Style.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "platform/Archive.h"
#include "platform/Text1252.h"
#include "report/ReportWriter.h"

namespace {

// The index is the stored type value, so the order must follow StyleType and the count below must
// match the names between the two nulls.
const char* const kStyleTypeNames[] = {nullptr, "Ale", "Lager", "Mixed", "Mead", "Cider", "Wheat",
                                       nullptr};
constexpr int kStyleTypeCount = 6;

constexpr const char* kDefaultStyleGuide = "BJCP 2008";

// The first number of each pair is a field id that GetFieldText answers; the {0, 0} pair ends the
// list, so new columns go before it.
constexpr ColumnDef kStyleColumns[] = {
    {819, 1300}, {251, 1300}, {607, 300},  {235, 1000}, {152, 900},  {246, 1400},
    {242, 1400}, {247, 1400}, {239, 1200}, {308, 900},  {310, 900},  {311, 900},
    {306, 900},  {307, 900},  {309, 900},  {499, 1200}, {0, 0},
};

// Looked up through the style tag map, for import and templates alike.
constexpr TagEntry kStyleTags[] = {
    {"NAME", 150},            {"CATEGORY", 235},          {"TYPE", 152},
    {"CATEGORY_NUMBER", 236}, {"STYLE_LETTER", 778},      {"STYLE_GUIDE", 819},
    {"OG_MIN", 780},          {"OG_MAX", 779},            {"FG_MIN", 781},
    {"FG_MAX", 782},          {"DISPLAY_OG_MIN", 250},    {"DISPLAY_OG_MAX", 249},
    {"DISPLAY_FG_MIN", 241},  {"DISPLAY_FG_MAX", 240},    {"DISPLAY_COLOR_MIN", 238},
    {"DISPLAY_COLOR_MAX", 237}, {"IBU_MAX", 245},         {"IBU_MIN", 244},
    {"COLOR_MIN", 783},       {"COLOR_MAX", 784},         {"CARB_MIN", 253},
    {"CARB_MAX", 254},        {"ABV_MIN", 232},           {"ABV_MAX", 231},
    {"NOTES", 246},           {"PROFILE", 242},           {"INGREDIENTS", 247},
    {"EXAMPLES", 239},        {"OG_RANGE", 306},          {"FG_RANGE", 307},
    {"IBU_RANGE", 309},       {"CARB_RANGE", 310},        {"COLOR_RANGE", 311},
    {"ABV_RANGE", 308},       {nullptr, 0},
};

// The map is a function-local static, so it is built on the first call and then shared by import
// and templates.
CTagMap& StyleTagMap()
{
    static CTagMap map;
    return map;
}

// The constant exists so that the registration call runs during static initialisation; its value
// is not read here.
const bool kRegistered = RegisterItemType(TYPE_STYLE, []() -> CDbItem* { return new CStyle; });

// The C library's integer conversion: leading blanks, a sign, digits; anything else ends the
// number, and text without digits reads as 0. Out-of-range values are held at the int limits.
int32_t ReadInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    // The index moves past either sign, but only a minus sets the flag. A second sign ends the
    // number, so "+-5" reads as 0 and " -12x" as -12.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        v = v * 10 + (text[i] - '0');
        // Capping after each digit keeps v small enough that the next multiplication cannot
        // overflow, however long the digit run is. The cap is one above the int maximum so that
        // "-2147483648" still comes out exactly.
        if (v > 2147483648LL)
            v = 2147483648LL;
    }
    if (negative)
        v = -v;
    // Only a positive value can still be too large here: "9999999999" was capped at 2147483648 and
    // now becomes 2147483647.
    if (v > 2147483647LL)
        v = 2147483647LL;
    return int32_t(v);
}

// The format must take an int and then a string, in that order. snprintf cuts a longer result to
// 63 characters instead of overrunning the buffer.
std::string FormatInt(const char* format, int value, const std::string& text)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value, text.c_str());
    return buf;
}

}  // namespace

// Only the two texts with a non-empty default are set here; the other members start from their
// initialisers in the class.
CStyle::CStyle()
{
    CopyToCharArray(m_styleLetter, "A");
    CopyToCharArray(m_styleGuide, kDefaultStyleGuide);
}

// Each offset is the previous one plus that field's size, so resizing an array would shift
// everything after it and break stored records. The five-byte letter at 304 puts the profile at
// 309, for example, and the two gaps close the block: 1645 + 432 = 2077, and 2077 + 7 = 2084,
// which is kBlockSize.
const block::Layout<CStyle>& CStyle::BlockLayout()
{
    static const block::Layout<CStyle> layout = block::Layout<CStyle>(kBlockSize)
        .I32(0, &CStyle::m_reserved, "reserved")
        .I32(4, &CStyle::m_lastModified, "last modified")
        .I32(8, &CStyle::m_type, "style type")
        .F64(12, &CStyle::m_minCarb, "min carbonation")
        .F64(20, &CStyle::m_maxCarb, "max carbonation")
        .F64(28, &CStyle::m_minOg, "min OG")
        .F64(36, &CStyle::m_maxOg, "max OG")
        .F64(44, &CStyle::m_minFg, "min FG")
        .F64(52, &CStyle::m_maxFg, "max FG")
        .F64(60, &CStyle::m_minAbv, "min ABV")
        .F64(68, &CStyle::m_maxAbv, "max ABV")
        .F64(76, &CStyle::m_minIbu, "min IBU")
        .F64(84, &CStyle::m_maxIbu, "max IBU")
        .F64(92, &CStyle::m_minColor, "min colour")
        .F64(100, &CStyle::m_maxColor, "max colour")
        .Chars(108, &CStyle::m_category, "category")
        .Chars(204, &CStyle::m_name, "name")
        .I32(300, &CStyle::m_categoryNumber, "category number")
        .Chars(304, &CStyle::m_styleLetter, "style letter")
        .Chars(309, &CStyle::m_profile, "flavour profile")
        .Chars(681, &CStyle::m_description, "description")
        .Chars(1053, &CStyle::m_ingredients, "ingredients")
        .Chars(1309, &CStyle::m_examples, "commercial examples")
        .Chars(1565, &CStyle::m_styleGuide, "style guide")
        .Gap(1645, 432, "reserved")
        .Gap(2077, 7, "unused")
        .Done();
    return layout;
}

void CStyle::Serialize(CArchive& ar)
{
    // The base call has to come first, because on loading it fills the guide that the next test
    // examines. On storing, that test is skipped and the guide is written as it stands.
    SerializeBase(ar);
    // Styles stored before the guide was recorded belong to the guide of that time.
    if (ar.IsLoading() && m_styleGuide[0] == 0 && m_styleGuide[1] == 0)
        CopyToCharArray(m_styleGuide, kDefaultStyleGuide);
}

void CStyle::CopyFrom(const CDbItem* other)
{
    // The cast gives null for a null pointer or another kind of item, and the record is then left
    // unchanged, as it is when copied onto itself.
    if (auto o = dynamic_cast<const CStyle*>(other); o && o != this)
        *this = *o;
}

const char* const* CStyle::GetTypeNames()
{
    return kStyleTypeNames;
}

void CStyle::GetTypeText(std::string& text) const
{
    // Both bounds matter because entries 0 and 7 are null, and assigning a null pointer to a
    // string is undefined. A stored 9 becomes 1 and shows "Ale". The repair happens only through
    // this method; IsEqual and MatchScore compare m_type as it stands.
    if (m_type < 1 || m_type > kStyleTypeCount)
        m_type = STYLE_ALE;
    text = kStyleTypeNames[m_type];
}

std::string CStyle::GetName() const
{
    return ReadCharArray(m_name);
}

void CStyle::SetName(const std::string& name)
{
    // Cutting to 95 characters leaves the last byte of the 96-byte array for the terminator.
    CopyToCharArray(m_name, std::string_view(name).substr(0, kMaxName));
}

bool CStyle::IsNumericField(int fieldId) const
{
    // Ids not listed count as numeric, unknown ones included, so a new text field has to be added
    // here.
    switch (fieldId) {
    case 151: case 152: case 233: case 234: case 235: case 239: case 242: case 243:
    case 246: case 247: case 248: case 251: case 252: case 607: case 819:
        return false;
    default:
        return true;
    }
}

const ColumnDef* CStyle::GetColumns() const
{
    return kStyleColumns;
}

bool CStyle::GetFieldText(int fieldId, std::string& text, int flags) const
{
    const bool bare = (flags & FT_BARE) != 0;
    const COptions& options = GetOptions();
    const std::string letter = ReadCharArray(m_styleLetter);
    // Some guides use a digit as the style letter; a dot then keeps it apart from the category
    // number. Category 21 with "1" gives "21.1", while category 9 with "A" gives " 9A", padded to
    // two places.
    const bool digitLetter = !letter.empty() && IsAsciiDigit(letter[0]);
    auto gravity = [&](double sg) {
        std::string t = FormatNumber(ConvertGravity(sg, UNIT_SG, options.m_gravityUnit), true, 3);
        if (!bare)
            t.append(1, ' ').append(COptions::GetUnitName(options.m_gravityUnit));
        return t;
    };
    // Both ends are fetched bare, so the unit appears once, after the upper end. The ids passed in
    // must be single-value fields, which keeps the nested call one level deep.
    auto range = [&](int lowId, int highId, const std::string& suffix) {
        std::string t = GetFieldText(lowId, FT_BARE) + "-" + GetFieldText(highId, FT_BARE);
        if (!bare)
            t += suffix;
        return t;
    };
    auto withSuffix = [&](double v, int decimals, const char* suffix) {
        std::string t = FormatNumber(v, true, decimals);
        if (!bare)
            t += suffix;
        return t;
    };

    switch (fieldId) {
    case 150: case 251: text = GetName(); break;
    case 151: text = FormatInt(digitLetter ? "%2d.%s " : "%2d%s ", m_categoryNumber, letter) + GetName(); break;
    case 152: GetTypeText(text); break;
    case 231: FormatPercent(m_maxAbv, text, bare); break;
    case 232: FormatPercent(m_minAbv, text, bare); break;
    case 235: text = ReadCharArray(m_category); break;
    case 236: text = std::to_string(m_categoryNumber); break;
    // The last argument is a fixed true where the alcohol fields pass bare, so the caller's flags
    // do not affect the two colour texts.
    case 237: FormatColor(m_maxColor, text, true); break;
    case 238: FormatColor(m_minColor, text, true); break;
    case 239: text = ReadCharArray(m_examples); break;
    case 240: text = gravity(m_maxFg); break;
    case 241: text = gravity(m_minFg); break;
    case 242: text = ReadCharArray(m_profile); break;
    // The lower id is not always the minimum: gravity and alcohol have the maximum first (249
    // before 250), bitterness and carbonation the minimum (244 before 245). The arguments
    // therefore name low and high explicitly.
    case 244: text = withSuffix(m_minIbu, 1, " IBU"); break;
    case 245: text = withSuffix(m_maxIbu, 1, " IBU"); break;
    case 246: text = ReadCharArray(m_description); break;
    case 247: text = ReadCharArray(m_ingredients); break;
    case 249: text = gravity(m_maxOg); break;
    case 250: text = gravity(m_minOg); break;
    case 252: case 778: text = letter; break;
    case 253: text = withSuffix(m_minCarb, 1, " vols"); break;
    case 254: text = withSuffix(m_maxCarb, 1, " vols"); break;
    case 303: text = "Style"; break;
    case 306: text = range(250, 249, " " + COptions::GetUnitName(options.m_gravityUnit)); break;
    case 307: text = range(241, 240, " " + COptions::GetUnitName(options.m_gravityUnit)); break;
    case 308: text = range(232, 231, " %"); break;
    case 309: text = range(244, 245, " IBU"); break;
    case 310: text = range(253, 254, " vols"); break;
    // Neither half looks at the flags, so the colour range reads the same with or without FT_BARE.
    case 311: text = FormatColor(m_minColor, false) + "-" + GetFieldText(237, 0); break;
    case 499: GetModifiedText(text); break;
    case 607: text = FormatInt(digitLetter ? "%2d.%s" : "%2d%s", m_categoryNumber, letter); break;
    // Ids 779 to 784 give the stored values with 8 decimals and no unit, whatever the display
    // options say. The order is uneven: 779 is the maximum OG and 780 the minimum, but 781 is the
    // minimum FG and 782 the maximum.
    case 779: text = FormatNumber(m_maxOg, true, 8); break;
    case 780: text = FormatNumber(m_minOg, true, 8); break;
    case 781: text = FormatNumber(m_minFg, true, 8); break;
    case 782: text = FormatNumber(m_maxFg, true, 8); break;
    case 783: text = FormatNumber(m_minColor, true, 8); break;
    case 784: text = FormatNumber(m_maxColor, true, 8); break;
    case 819: text = ReadCharArray(m_styleGuide); break;
    // An unknown id leaves an empty text, so nothing from an earlier call remains in the caller's
    // string.
    default: text.clear(); return false;
    }
    return true;
}

void CStyle::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    // Import uses the same table as WriteTemplateField, so a tag means the same field in both
    // directions: OG_MIN gives 780, which sets m_minOg here and prints it there.
    switch (StyleTagMap().Lookup(kStyleTags, tag)) {
    case 150: SetName(text); break;
    case 235: CopyToCharArray(m_category, text); break;
    // Text that matches no entry, such as "ale" in lower case, leaves m_type at its earlier value.
    case 152:
        // Only a name of the list, exactly as written, picks the type.
        for (int i = 1; i <= kStyleTypeCount; ++i)
            if (text == kStyleTypeNames[i])
                m_type = i;
        break;
    // Digits are read up to the first other character, so "12B" sets 12 and an empty text sets 0.
    case 236: m_categoryNumber = ReadInteger(text); break;
    case 778: CopyToCharArray(m_styleLetter, text); break;
    case 819: CopyToCharArray(m_styleGuide, text); break;
    case 780: m_minOg = ParseXmlNumber(text); break;
    case 779: m_maxOg = ParseXmlNumber(text); break;
    case 781: m_minFg = ParseXmlNumber(text); break;
    case 782: m_maxFg = ParseXmlNumber(text); break;
    case 245: m_maxIbu = ParseXmlNumber(text); break;
    case 244: m_minIbu = ParseXmlNumber(text); break;
    case 783: m_minColor = ParseXmlNumber(text); break;
    case 784: m_maxColor = ParseXmlNumber(text); break;
    case 253: m_minCarb = ParseXmlNumber(text); break;
    case 254: m_maxCarb = ParseXmlNumber(text); break;
    case 232: m_minAbv = ParseXmlNumber(text); break;
    case 231: m_maxAbv = ParseXmlNumber(text); break;
    case 246: CopyToCharArray(m_description, text); break;
    case 242: CopyToCharArray(m_profile, text); break;
    case 247: CopyToCharArray(m_ingredients, text); break;
    case 239: CopyToCharArray(m_examples, text); break;
    default: break;  // unknown, or a display tag that is written only
    }
}

bool CStyle::WriteTemplateField(CReportWriter* writer, const std::string& tag, int flags)
{
    const int id = StyleTagMap().Lookup(kStyleTags, tag);
    switch (id) {
    // A tag outside the table is reported as not handled, and nothing is written.
    case 0: return false;
    // Display values and ranges pass false and so carry their unit; the remaining tags pass true
    // and print the bare value. DISPLAY_OG_MIN therefore follows the user's gravity unit, while
    // OG_MIN stays a plain SG number.
    case 237: case 238: case 240: case 241: case 249: case 250:
    case 306: case 307: case 308: case 309: case 310: case 311:
        return WriteTemplateFieldText(this, writer, id, false, flags);
    default:
        return WriteTemplateFieldText(this, writer, id, true, flags);
    }
}

// The style guide and the modification time take no part, so equal styles may still name different
// guides. Numbers are compared exactly, without a tolerance.
bool CStyle::IsEqual(const CDbItem* other) const
{
    auto o = dynamic_cast<const CStyle*>(other);
    if (!o)
        return false;
    auto same = [](const char* a, const char* b, size_t n) {
        return ReadCharArray(a, n) == ReadCharArray(b, n);
    };
    return m_maxAbv == o->m_maxAbv && m_minAbv == o->m_minAbv && m_maxCarb == o->m_maxCarb &&
           m_minCarb == o->m_minCarb && same(m_category, o->m_category, sizeof m_category) &&
           m_categoryNumber == o->m_categoryNumber && m_maxColor == o->m_maxColor &&
           m_minColor == o->m_minColor && same(m_examples, o->m_examples, sizeof m_examples) &&
           m_maxFg == o->m_maxFg && m_minFg == o->m_minFg &&
           same(m_profile, o->m_profile, sizeof m_profile) && m_maxIbu == o->m_maxIbu &&
           m_minIbu == o->m_minIbu && same(m_description, o->m_description, sizeof m_description) &&
           same(m_ingredients, o->m_ingredients, sizeof m_ingredients) && m_maxOg == o->m_maxOg &&
           m_minOg == o->m_minOg && same(m_name, o->m_name, sizeof m_name) &&
           same(m_styleLetter, o->m_styleLetter, sizeof m_styleLetter) && m_type == o->m_type;
}

int CStyle::MatchScore(const CDbItem* other) const
{
    // These three form the identity of a style: if the number, the first character of the letter
    // or the guide differs, the score is 0 whatever else agrees. Only that first character counts,
    // so "1" and "12" pass as the same letter.
    auto o = dynamic_cast<const CStyle*>(other);
    if (!o || o->m_categoryNumber != m_categoryNumber || o->m_styleLetter[0] != m_styleLetter[0] ||
        ReadCharArray(m_styleGuide) != ReadCharArray(o->m_styleGuide))
        return 0;
    auto same = [](const char* a, const char* b, size_t n) {
        return ReadCharArray(a, n) == ReadCharArray(b, n);
    };
    // Passing the identity test is worth 1000, and the weights below then rank the candidates,
    // with category, name and type far above the figures. A full match scores 2365; one that
    // differs only in name scores 1965. Alcohol range and ingredients add nothing.
    int score = 1000;
    if (same(m_category, o->m_category, sizeof m_category))
        score += 500;
    if (same(m_name, o->m_name, sizeof m_name))
        score += 400;
    if (m_type == o->m_type)
        score += 300;
    if (m_minOg == o->m_minOg)
        score += 20;
    if (m_maxOg == o->m_maxOg)
        score += 20;
    // The two arrays must list the members in the same order, since they are compared by index.
    // Together they can add 90 points.
    const double mine[] = {m_minIbu, m_maxIbu, m_minFg, m_maxFg, m_minColor, m_maxColor};
    const double theirs[] = {o->m_minIbu, o->m_maxIbu, o->m_minFg,
                             o->m_maxFg,  o->m_minColor, o->m_maxColor};
    for (int i = 0; i < 6; ++i)
        if (mine[i] == theirs[i])
            score += 15;
    if (m_minCarb == o->m_minCarb)
        score += 10;
    if (m_maxCarb == o->m_maxCarb)
        score += 10;
    if (same(m_examples, o->m_examples, sizeof m_examples))
        score += 5;
    if (same(m_description, o->m_description, sizeof m_description))
        score += 5;
    if (same(m_profile, o->m_profile, sizeof m_profile))
        score += 5;
    return score;
}

bool CStyle::GetTipText(std::string& text) const
{
    // The first line holds the name and type, as in "Dry Stout (Ale)", and the descriptive texts
    // follow on the second, with empty ones left out.
    text = GetName();
    std::string type;
    GetTypeText(type);
    if (!type.empty())
        text += " (" + type + ")";
    text += "\n";
    const std::string description = ReadCharArray(m_description);
    const std::string profile = ReadCharArray(m_profile);
    const std::string ingredients = ReadCharArray(m_ingredients);
    const std::string examples = ReadCharArray(m_examples);
    if (!description.empty())
        text += description;
    if (!profile.empty())
        text += " " + profile;
    if (!ingredients.empty())
        text += " Ingredients: " + ingredients;
    if (!examples.empty())
        text += " Examples: " + examples;
    // The line break has been added by now, so the result is true even for a style without a name
    // or texts.
    return !text.empty();
}

bool CStyle::WriteHtml(CReportWriter* writer)
{
    // Without a writer nothing is produced and the caller gets false; from here on the page is
    // always begun and ended as a pair.
    if (!writer)
        return false;
    writer->BeginPage(GetName());
    // Each row holds two label and field id pairs, and the colour row leaves its second pair
    // empty. Four of the figures use range ids, so minimum and maximum share one cell.
    writer->WriteFieldTable(this, {
        {{"Category", 235}, {"Type", 152}},
        {{"Category Number", 607}, {"Bitterness", 309}},
        {{"Original Gravity", 306}, {"Carbonation", 310}},
        {{"Final Gravity", 307}, {"Alcohol by Volume", 308}},
        {{"Color", 311}, {}},
    });
    writer->WriteLineBreak();
    // The four texts are passed on without a test for emptiness, so their headings are requested
    // even for a style that has none.
    writer->WriteParagraph("Description", ReadCharArray(m_description));
    writer->WriteLineBreak();
    writer->WriteLineBreak();
    writer->WriteParagraph("Profile", ReadCharArray(m_profile));
    writer->WriteLineBreak();
    writer->WriteLineBreak();
    writer->WriteParagraph("Ingredients", ReadCharArray(m_ingredients));
    writer->WriteLineBreak();
    writer->WriteLineBreak();
    writer->WriteParagraph("Examples", ReadCharArray(m_examples));
    writer->EndPage();
    return true;
}
