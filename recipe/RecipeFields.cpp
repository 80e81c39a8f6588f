// The recipe's fields by id and by tag: the display and bare texts every list column, sort,
// search, tip, editor and report shows; setting fields from the elements of a BeerXML RECIPE;
// and the report-template variables. One tag table joins the BeerXML element names and the
// program's own template variables to the field ids.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "model/Formulas.h"
#include "model/Helpers.h"
#include "model/NumericEntry.h"
#include "model/Options.h"
#include "model/ReportTemplate.h"
#include "model/TagTable.h"
#include "model/Units.h"
#include "model/XmlNode.h"
#include "platform/Text1252.h"
#include "recipe/Recipe.h"
#include "records/Grain.h"
#include "records/Hops.h"
#include "records/Misc.h"
#include "records/Water.h"
#include "records/Yeast.h"
#include "report/ReportWriter.h"

// The list variables and the carbonation sentence (RecipePrintout.cpp).
bool WriteRecipeListField(CRecipe* recipe, CReportWriter* writer, int id, int flags);

namespace {

// BeerXML names carry BeerXML units (litres, C, SG, days); the "DISPLAY_" names and the
// program's own names carry the display units. Two tags may share a field id.
const TagEntry kRecipeTags[] = {
    {"NAME", 150},
    {"TYPE", 152},
    {"ADDRESS", 628},
    {"PHONE", 630},
    {"EMAIL", 631},
    {"CLUB", 629},
    {"WEB", 632},
    {"STYLE", 251},
    {"EQUIPMENT", 664},
    {"BREWER", 260},
    {"ASST_BREWER", 265},
    {"BATCH_SIZE", 786},
    {"BOIL_SIZE", 792},
    {"BOIL_TIME", 156},
    {"EFFICIENCY", 268},
    {"HOPS", 798},
    {"FERMENTABLES", 799},
    {"INGREDIENTS", 247},
    {"MISCS", 796},
    {"YEASTS", 800},
    {"WATERS", 801},
    {"MASH", 802},
    {"TASTE_NOTES", 504},
    {"TASTE_RATING", 283},
    {"OG", 803},
    {"FG", 804},
    {"CARBONATION", 270},
    {"FERMENTATION_STAGES", 805},
    {"PRIMARY_AGE", 279},
    {"PRIMARY_TEMP", 806},
    {"SECONDARY_AGE", 280},
    {"SECONDARY_TEMP", 807},
    {"TERTIARY_AGE", 281},
    {"TERTIARY_TEMP", 808},
    {"AGE", 809},
    {"AGE_TEMP", 810},
    {"CARBONATION_USED", 574},
    {"DATE", 264},
    {"NOTES", 210},
    {"EST_OG", 301},
    {"EST_FG", 336},
    {"EST_COLOR", 300},
    {"IBU", 161},
    {"IBU_METHOD", 811},
    {"EST_ABV", 337},
    {"ABV", 338},
    {"ACTUAL_EFFICIENCY", 708},
    {"CALORIES", 514},
    {"DISPLAY_BATCH_SIZE", 158},
    {"DISPLAY_BOIL_SIZE", 304},
    {"DISPLAY_OG", 262},
    {"DISPLAY_FG", 263},
    {"DISPLAY_PRIMARY_TEMP", 571},
    {"DISPLAY_SECONDARY_TEMP", 572},
    {"DISPLAY_TERTIARY_TEMP", 573},
    {"DISPLAY_AGE_TEMP", 575},
    {"STYLE_NAME", 822},
    {"COLOR_SWATCH", 605},
    {"EQUIPMENT_NAME", 823},
    {"MASH_STEPS", 403},
    {"MASH_NAME", 564},
    {"GRAIN_WEIGHT", 556},
    {"GRAIN_TEMP", 358},
    {"SPARGE_TEMP", 554},
    {"SPARGE_VOLUME", 616},
    {"EQUIP_ADJUST", 667},
    {"TUN_TEMP", 837},
    {"MASH_PH", 350},
    {"MASH_NOTES", 838},
    {"CARBONATION_TYPE", 269},
    {"DISPLAY_CARB_TEMP", 406},
    {"CARBONATION_PRESS", 146},
    {"FORCED_CARBONATION", 895},
    {"PRIMING_SUGAR_NAME", 896},
    {"PRIMING_SUGAR_EQUIV", 893},
    {"KEG_PRIMING_FACTOR", 897},
    {"CARBONATION_TEMP", 894},
    {"STYLE_NUMBER", 236},
    {"STYLE_LETTER", 778},
    {"MEASURED_BOIL_VOL", 880},
    {"MEASURED_VOLUME", 873},
    {"MEASURED_BOIL_OG", 878},
    {"EFFICIENCY_INTO_BOILER", 875},
    {"EFFICIENCY_INTO_FERMENTER", 874},
    {"COLOR_RGB", 903},
    {"RGB_COLOR", 903},
    {"PRE_BOIL_OG", 747},
    {"YEAST_STARTERS", 959},
    {"WATER_PREP", 960},
    {"MASH_INGREDIENTS", 961},
    {"FIRST_WORT_HOPS", 962},
    {"STEEP_INGREDIENTS", 963},
    {"BOIL_INGREDIENTS", 964},
    {"STEEP_HOPS", 965},
    {"FERMENT_INGREDIENTS", 966},
    {"GRAIN_STEEP_TEMP", 967},
    {"SPARGE_STEPS", 969},
    {"TOTAL_WATER_NEEDED", 625},
    {"SECONDARY_INGREDIENTS", 970},
    {"PRIMARY_INGREDIENTS", 971},
    {"BOTTLING_INGREDIENTS", 977},
    {"PRIMARY_DATE", 972},
    {"SECONDARY_DATE", 973},
    {"TERTIARY_DATE", 974},
    {"BOTTLING_DATE", 975},
    {"END_DATE", 943},
    {"DISPLAY_CARBONATION", 978},
    {"TOTAL_HOPS", 979},
    {"TOTAL_GRAINS", 980},
    {"BITTERNESS_RATIO", 981},
    {"PRICE", 984},
    {"INGREDIENT_PRICE", 990},
    {nullptr, 0},
};
static_assert(sizeof kRecipeTags / sizeof kRecipeTags[0] == 113);

// Template lookups go through a map built from the table on first use; import scans the table.
CTagMap g_recipeTagMap;

constexpr int kSecondsPerDay = 86400;
constexpr double kPrimingFactorTolerance = 0.005;

// Whole days of a day count, truncated toward zero; counts far outside any calendar (a damaged
// file) are held to a bound instead of overflowing.
int64_t TruncDays(double days)
{
    constexpr double kLimit = 1e7;
    if (std::isnan(days))
        return 0;
    if (days > kLimit)
        days = kLimit;
    if (days < -kLimit)
        days = -kLimit;
    return int64_t(days);
}

// The brew date moved by whole days, as a short date. A day is 86400 seconds, so the date keeps
// the brew date's time of day; a date beyond the stored time range shows as nothing.
std::string DateAfterDays(int32_t brewDate, double days)
{
    const int64_t t = int64_t(brewDate) + TruncDays(days) * kSecondsPerDay;
    if (t < std::numeric_limits<int32_t>::min() || t > std::numeric_limits<int32_t>::max())
        return {};
    return FormatShortDate(int32_t(t));
}

std::string WithUnit(std::string text, int unit, bool bare)
{
    if (!bare)
        text.append(1, ' ').append(COptions::GetUnitName(unit));
    return text;
}

std::string WithSuffix(std::string text, const char* suffix, bool bare)
{
    if (!bare)
        text += suffix;
    return text;
}

std::string VolumeText(double flOz, bool bare)
{
    const int unit = GetOptions().m_batchVolumeUnit;
    return WithUnit(FormatNumber(ConvertVolume(flOz, UNIT_FLOZ, unit), true, 2), unit, bare);
}

std::string GravityText(double sg, bool bare)
{
    const int unit = GetOptions().m_gravityUnit;
    return WithUnit(FormatNumber(ConvertGravity(sg, UNIT_SG, unit), true, 3), unit, bare);
}

std::string TemperatureText(double f, bool bare)
{
    const int unit = GetOptions().m_temperatureUnit;
    return WithUnit(FormatNumber(ConvertTemperature(f, UNIT_F, unit), false, 1), unit, bare);
}

std::string WeightText(double oz, int unit, int decimals, bool bare)
{
    return WithUnit(FormatNumber(ConvertWeight(oz, UNIT_OZ, unit), true, decimals), unit, bare);
}

std::string XmlVolumeText(double flOz)
{
    return FormatNumber(ConvertVolume(flOz, UNIT_FLOZ, UNIT_L), true, 8);
}

std::string XmlTemperatureText(double f)
{
    return FormatNumber(ConvertTemperature(f, UNIT_F, UNIT_C), false, 3);
}

std::string RgbText(ColorRef c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", unsigned(ColorRed(c)), unsigned(ColorGreen(c)),
                  unsigned(ColorBlue(c)));
    return buf;
}

// The leading integer of a text as C's atoi reads it (blanks, a sign, digits), held to the
// int range rather than overflowing; 0 when there is none.
int ReadLeadingInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && IsAsciiDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(std::numeric_limits<int>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(value);
}

// Ingredient lists of a BeerXML RECIPE: the plural element, its record elements, the kind.
struct IngredientList {
    const char* listTag;
    const char* itemTag;
    CDbItem* (*create)();
};
const IngredientList kIngredientLists[] = {
    {"HOPS", "HOP", []() -> CDbItem* { return new CHops; }},
    {"FERMENTABLES", "FERMENTABLE", []() -> CDbItem* { return new CGrain; }},
    {"YEASTS", "YEAST", []() -> CDbItem* { return new CYeast; }},
    {"WATERS", "WATER", []() -> CDbItem* { return new CWater; }},
    {"MISCS", "MISC", []() -> CDbItem* { return new CMisc; }},
};

}  // namespace

// ---- field texts ----

bool CRecipe::GetFieldText(int fieldId, std::string& text, int flags) const
{
    const bool bare = (flags & FT_BARE) != 0;
    const bool extract = m_brewType == BREW_EXTRACT;
    const COptions& options = GetOptions();
    text.clear();

    switch (fieldId) {
    case 146:
        switch (m_carbonationType) {
        case CARB_CORN_SUGAR:
        case CARB_KEGGED_CORN_SUGAR:
        case CARB_DRIED_MALT_EXTRACT: {
            const int driedMalt = m_carbonationType == CARB_DRIED_MALT_EXTRACT ? 1 : 0;
            double oz = CalcPrimingSugar(m_volumesCo2, m_carbonationTemp, m_batchSize / 128,
                                         driedMalt);
            if (m_carbonationType == CARB_KEGGED_CORN_SUGAR)
                oz /= 2;
            text = WeightText(oz, options.m_hopUnit, 1, bare);
            break;
        }
        case CARB_KEGGED_FORCED: {
            const int unit = options.m_pressureUnit;
            const double psi = CalcKegPressure(m_volumesCo2, m_carbonationTemp);
            text = WithUnit(FormatNumber(ConvertPressure(psi, UNIT_PSI, unit), true, 1), unit, bare);
            break;
        }
        default: break;  // a type outside the list has no priming amount
        }
        break;
    case 150: case 151: text = GetName(); break;
    case 152: text = ChoiceName(GetBrewTypeNames(), m_brewType); break;
    case 156: text = WithSuffix(FormatNumber(m_boilTime, true, 0), " min", bare); break;
    case 158: text = VolumeText(m_batchSize, bare); break;
    case 161: text = WithSuffix(FormatNumber(GetBitterness(), true, 1), " IBU", bare); break;
    case 210: text = m_notes ? *m_notes : ReadCharArray(m_legacyNotes); break;
    case 216: text = FormatColor(m_color, true); break;
    case 236: case 306: case 307: case 308: case 309: case 310: case 311: case 778:
        m_style.GetFieldText(fieldId, text, flags);
        break;
    case 251: case 822: text = m_style.GetName(); break;
    case 260: text = ReadCharArray(m_brewer); break;
    case 262: text = GravityText(m_measuredOg, bare); break;
    case 263: text = GravityText(m_measuredFg, bare); break;
    case 264: case 972: text = FormatShortDate(m_brewDate); break;
    case 265: text = ReadCharArray(m_assistantBrewer); break;
    // An extract recipe shows no efficiency; its bare value (BeerXML's EFFICIENCY) is still
    // a number.
    case 268: text = extract && !bare ? "-" : FormatPercent(m_efficiency, bare); break;
    case 269: text = ChoiceName(GetCarbonationTypeNames(), m_carbonationType); break;
    case 270: text = FormatNumber(m_volumesCo2, false, 1); break;
    case 278: text = ChoiceName(GetFermentationTypeNames(), m_fermentationStages); break;
    case 279: text = WithSuffix(FormatNumber(m_primaryDays, false, 0), " days", bare); break;
    case 280:
        text = m_fermentationStages == STAGES_SINGLE ? "0" : FormatNumber(m_secondaryDays, false, 0);
        text = WithSuffix(text, " days", bare);
        break;
    case 281:
        text = m_fermentationStages != STAGES_THREE ? "0" : FormatNumber(m_tertiaryDays, false, 0);
        text = WithSuffix(text, " days", bare);
        break;
    case 282: text = WithSuffix(FormatNumber(m_ageWeeks, false, 1), " Weeks", bare); break;
    case 283: text = FormatNumber(m_rating, true, 1); break;
    case 300: text = FormatColor(GetEstimatedColor(), true); break;
    case 301: text = GravityText(GetEstimatedOg(), bare); break;
    case 303: text = "Recipe"; break;
    case 304: text = VolumeText(m_boilVolume, bare); break;
    case 336: text = GravityText(GetEstimatedFinalGravity(), bare); break;
    case 337:
        text = FormatPercent(CalcAlcoholByVolume(GetEstimatedOg(), GetEstimatedFinalGravity()), bare);
        break;
    case 338: text = FormatPercent(CalcAlcoholByVolume(m_measuredOg, m_measuredFg), bare); break;
    case 350: case 358: case 554: case 837:
        if (extract)
            text = "-";
        else
            m_mash.GetFieldText(fieldId, text, flags);
        break;
    case 406: text = TemperatureText(m_carbonationTemp, bare); break;
    case 499: GetModifiedText(text); break;
    case 504: text = ReadCharArray(m_tasteNotes); break;
    case 514: {
        double c = CalcAlcoholCalories(m_measuredOg, m_measuredFg) +
                   CalcCarbohydrateCalories(m_measuredOg, m_measuredFg);
        const bool perLitre =
            options.m_batchVolumeUnit == UNIT_ML || options.m_batchVolumeUnit == UNIT_L;
        // The formulas give calories per 12 US fl oz.
        if (perLitre)
            c = c * ConvertVolume(1.0, UNIT_L, UNIT_FLOZ) * 0.08333333333333333;
        else
            c = c * 1.3333333333333333;
        text = WithSuffix(FormatNumber(c, false, 0), perLitre ? " cal/l" : " cal/pint", bare);
        break;
    }
    case 556: case 667: m_mash.GetFieldText(fieldId, text, flags); break;
    case 571: text = TemperatureText(m_primaryTemp, bare); break;
    case 572: text = TemperatureText(m_secondaryTemp, bare); break;
    case 573: text = TemperatureText(m_tertiaryTemp, bare); break;
    case 574: text = ReadCharArray(m_carbonationUsed); break;
    case 575: text = TemperatureText(m_ageTemp, bare); break;
    case 576: {
        double aau = 0;
        GetBitterness(aau);
        text = WithSuffix(FormatNumber(aau, true, 1), " AAU", bare);
        break;
    }
    case 614: text = m_equipment ? VolumeText(m_equipment->m_kettleTopUp, bare) : ""; break;
    case 616:
        if (m_equipment && !extract) {
            double sparge = m_equipment->GetSpargeWater(m_boilVolume, m_mash.m_grainWeight,
                                                        m_mash.GetInfusionWater());
            if (sparge < 0)
                sparge = 0;
            text = VolumeText(sparge, bare);
        } else {
            text = "-";
        }
        break;
    case 623: text = m_equipment ? VolumeText(m_equipment->m_fermenterTopUp, bare) : ""; break;
    case 625:
        if (!m_equipment) {
            text = "0.0";
        } else if (extract) {
            text = VolumeText(m_equipment->m_fermenterTopUp + m_boilVolume, bare);
        } else {
            const double infusion = m_mash.GetInfusionWater();
            const double sparge =
                m_equipment->GetSpargeWater(m_boilVolume, m_mash.m_grainWeight, infusion);
            text = VolumeText(
                infusion + sparge + m_equipment->m_fermenterTopUp + m_equipment->m_kettleTopUp,
                bare);
        }
        break;
    case 628: case 629: case 630: case 631: case 632: {
        // The settings' contact texts belong to the default recipe's brewer only.
        const CRecipe* defaults = options.GetDefaultRecipe();
        if (defaults && ReadCharArray(m_brewer) == ReadCharArray(defaults->m_brewer)) {
            switch (fieldId) {
            case 628: text = ReadCharArray(options.m_address); break;
            case 629: text = ReadCharArray(options.m_club); break;
            case 630: text = ReadCharArray(options.m_phone); break;
            case 631: text = ReadCharArray(options.m_email); break;
            default: text = ReadCharArray(options.m_webSite); break;
            }
        }
        break;
    }
    case 664: case 823: text = m_equipment ? m_equipment->GetName() : ""; break;
    case 682: m_style.GetFieldText(152, text, 0); break;
    case 708: {
        const double efficiency = GetActualEfficiency();
        text = efficiency > 0 ? FormatPercent(efficiency, bare) : "0.00";
        break;
    }
    case 747: text = GravityText(GetPreBoilGravity(0), bare); break;
    case 786: text = XmlVolumeText(m_batchSize); break;
    case 792: text = XmlVolumeText(m_boilVolume); break;
    case 803: text = FormatNumber(m_measuredOg, true, 8); break;
    case 804: text = FormatNumber(m_measuredFg, true, 8); break;
    case 805: text = std::to_string(m_fermentationStages); break;
    case 806: text = XmlTemperatureText(m_primaryTemp); break;
    case 807: text = XmlTemperatureText(m_secondaryTemp); break;
    case 808: text = XmlTemperatureText(m_tertiaryTemp); break;
    case 809: text = FormatNumber(m_ageWeeks * 7, false, 1); break;
    case 810: text = XmlTemperatureText(m_ageTemp); break;
    case 811: {
        // The method the IBU estimate uses: the recipe's own copy when the settings say so.
        const CBitternessSettings& used =
            options.m_bitterness.m_useRecipeCopy ? m_bitterness : options.m_bitterness;
        switch (used.m_method) {
        case IBU_TINSETH: text = "Tinseth"; break;
        case IBU_RAGER: text = "Rager"; break;
        case IBU_GARETZ: text = "Garetz"; break;
        default: break;
        }
        break;
    }
    case 838:
        if (extract)
            text = "-";
        else
            m_mash.GetFieldText(210, text, flags);
        break;
    case 873: text = VolumeText(extract ? m_batchSize : m_measuredFermenterVolume, bare); break;
    case 874: text = extract ? "-" : FormatPercent(GetEfficiencyIntoFermenter(), bare); break;
    case 875: text = extract ? "-" : FormatPercent(GetEfficiencyIntoBoiler(), bare); break;
    case 878: text = GravityText(extract ? GetPreBoilGravity(0) : m_measuredBoilOg, bare); break;
    case 880: text = VolumeText(extract ? m_boilVolume : m_measuredBoilVolume, bare); break;
    case 893: text = m_carbonationType == CARB_DRIED_MALT_EXTRACT ? "1.40" : "1.00"; break;
    case 894: text = FormatNumber(ConvertTemperature(m_carbonationTemp, UNIT_F, UNIT_C), false, 1); break;
    case 895: text = m_carbonationType == CARB_KEGGED_FORCED ? "TRUE" : "FALSE"; break;
    case 896:
        switch (m_carbonationType) {
        case CARB_DRIED_MALT_EXTRACT: text = "DME"; break;
        case CARB_KEGGED_FORCED: text = "Forced CO2"; break;
        case CARB_CORN_SUGAR: case CARB_KEGGED_CORN_SUGAR: text = "Corn Sugar"; break;
        default: break;
        }
        break;
    case 897: text = m_carbonationType == CARB_KEGGED_CORN_SUGAR ? "0.50" : "1.00"; break;
    case 903: text = RgbText(GetColorRgb()); break;
    case 943: {
        double days = m_ageWeeks * 7 + m_primaryDays;
        if (m_fermentationStages == STAGES_SINGLE)
            days += 0.1;
        else if (m_fermentationStages == STAGES_THREE)
            days += m_secondaryDays + m_tertiaryDays + 0.01;
        else
            days += m_secondaryDays + 0.01;
        text = DateAfterDays(m_brewDate, days);
        break;
    }
    case 967: text = TemperatureText(options.m_steepingTemp, bare); break;
    case 973:
        text = m_fermentationStages == STAGES_SINGLE ? " N/A "
                                                     : DateAfterDays(m_brewDate, m_primaryDays + 0.1);
        break;
    case 974:
        text = m_fermentationStages == STAGES_THREE
                   ? DateAfterDays(m_brewDate, m_primaryDays + m_secondaryDays + 0.01)
                   : " N/A ";
        break;
    case 975: {
        double days = m_primaryDays;
        if (m_fermentationStages == STAGES_SINGLE)
            days += 0.1;
        else if (m_fermentationStages == STAGES_THREE)
            days += m_secondaryDays + m_tertiaryDays + 0.01;
        else
            days += m_secondaryDays + 0.01;
        text = DateAfterDays(m_brewDate, days);
        break;
    }
    case 979: text = WeightText(GetTotalHopWeight(), options.m_hopUnit, 2, bare); break;
    case 980: text = WeightText(GetTotalGrainWeight(), options.m_grainUnit, 2, bare); break;
    case 981: text = FormatNumber(GetBitternessRatio(), true, 3); break;
    case 984:
        // The settings' price decimals as every price column has them; the formatter itself
        // copes with a damaged count.
        text = FormatNumber(GetTotalCost(), true, options.m_currencyDecimals);
        if (!bare)
            text = ReadCharArray(options.m_currencySymbol) + text;
        break;
    case 978: GetCarbonationText(text); break;
    default: return false;
    }
    return true;
}

// ---- BeerXML ----

void CRecipe::SetFieldFromTag(const std::string& tag, const std::string& text, int)
{
    auto cutTo = [&](size_t n) { return std::string_view(text).substr(0, n); };
    switch (ScanTagTable(kRecipeTags, tag)) {
    case 150: CopyToCharArray(m_name, cutTo(kMaxName)); break;
    case 152:
        // A name of the list picks the brew type, in any case ("all grain" as some programs
        // write it).
        if (const int type = FindChoiceIndex(GetBrewTypeNames(), text, false))
            m_brewType = type;
        break;
    case 156: m_boilTime = ParseXmlNumber(text); break;
    case 210:
        if (m_notes)
            *m_notes = text;
        break;
    case 260: CopyToCharArray(m_brewer, text); break;
    case 265: CopyToCharArray(m_assistantBrewer, text); break;
    case 268: m_efficiency = ParseXmlNumber(text); break;
    case 270: m_volumesCo2 = ParseXmlNumber(text); break;
    case 279: m_primaryDays = ParseXmlNumber(text); break;
    case 280: m_secondaryDays = ParseXmlNumber(text); break;
    case 281: m_tertiaryDays = ParseXmlNumber(text); break;
    case 283: m_rating = ParseXmlNumber(text); break;
    case 504: CopyToCharArray(m_tasteNotes, text); break;
    case 574: CopyToCharArray(m_carbonationUsed, text); break;
    case 786: m_batchSize = ConvertVolume(ParseXmlNumber(text), UNIT_L, UNIT_FLOZ); break;
    case 792: m_boilVolume = ConvertVolume(ParseXmlNumber(text), UNIT_L, UNIT_FLOZ); break;
    case 803: m_measuredOg = ParseXmlNumber(text); break;
    case 804: m_measuredFg = ParseXmlNumber(text); break;
    case 805: {
        const int stages = ReadLeadingInt(text);
        m_fermentationStages = stages < STAGES_SINGLE ? STAGES_SINGLE
                               : stages > STAGES_THREE ? STAGES_THREE
                                                       : stages;
        break;
    }
    case 806: m_primaryTemp = ConvertTemperature(ParseXmlNumber(text), UNIT_C, UNIT_F); break;
    case 807: m_secondaryTemp = ConvertTemperature(ParseXmlNumber(text), UNIT_C, UNIT_F); break;
    case 808: m_tertiaryTemp = ConvertTemperature(ParseXmlNumber(text), UNIT_C, UNIT_F); break;
    case 809: m_ageWeeks = ParseXmlNumber(text) / 7; break;  // written in days
    case 810: m_ageTemp = ConvertTemperature(ParseXmlNumber(text), UNIT_C, UNIT_F); break;
    case 894: m_carbonationTemp = ConvertTemperature(ParseXmlNumber(text), UNIT_C, UNIT_F); break;
    case 895:
        m_carbonationType = ParseXmlBool(text) ? CARB_KEGGED_FORCED : CARB_CORN_SUGAR;
        break;
    // The priming elements refine a corn-sugar carbonation read before them, so the type
    // follows the element order. The factors are compared with a tolerance: writers round
    // them ("1.40", "0.500") or carry them through a float.
    case 893:
        if (std::fabs(ParseXmlNumber(text) - 1.4) < kPrimingFactorTolerance &&
            m_carbonationType == CARB_CORN_SUGAR)
            m_carbonationType = CARB_DRIED_MALT_EXTRACT;
        break;
    case 897:
        if (std::fabs(ParseXmlNumber(text) - 0.5) < kPrimingFactorTolerance &&
            m_carbonationType == CARB_CORN_SUGAR)
            m_carbonationType = CARB_KEGGED_CORN_SUGAR;
        break;
    default: break;  // unknown, computed, a display or date tag, or a list read elsewhere
    }
}

int CRecipe::ReadXmlChild(CXmlNode* node)
{
    if (!node)
        return 1;
    if (node->m_tag == "STYLE") {
        m_style.ReadXmlElement(node);
        return 1;
    }
    if (node->m_tag == "EQUIPMENT") {
        if (m_equipment)
            m_equipment->ReadXmlElement(node);
        return 1;
    }
    if (node->m_tag == "MASH") {
        m_mash.ReadXmlElement(node);
        return 1;
    }
    for (const IngredientList& list : kIngredientLists) {
        if (node->m_tag != list.listTag)
            continue;
        m_ingredients.m_ownsItems = 1;
        // One pass over the list: fetching the n-th child by name from the start each time
        // made a long list quadratic.
        for (CXmlNode* child : node->m_children) {
            if (child->m_tag != list.itemTag)
                continue;
            std::unique_ptr<CDbItem> item(list.create());
            item->ReadXmlElement(child);
            m_ingredients.Add(item.release());
        }
        return 1;
    }
    return CDbItem::ReadXmlChild(node);
}

int CRecipe::ReadXmlElement(CXmlNode* node)
{
    CDbItem::ReadXmlElement(node);
    // An imported recipe is put right as a loaded one is (its yeasts, equipment, mash and
    // measured values), so it shows the same in the editor.
    RepairAfterRead(true);
    UpdateGrainPercents();
    return 1;
}

// ---- template variables ----

bool CRecipe::WriteTemplateField(CReportWriter* writer, const std::string& tagIn, int flags)
{
    std::string tag = tagIn;
    // "STYLE.NAME" asks the style, "EQUIPMENT." and "MASH." their records; any other prefix is
    // dropped. A variable that begins with the dot is looked up whole.
    const size_t dot = tag.find('.');
    if (dot != std::string::npos && dot > 0) {
        const std::string prefix = tag.substr(0, dot);
        const std::string rest = tag.substr(dot + 1);
        if (prefix == "STYLE")
            return m_style.WriteTemplateField(writer, rest, flags);
        if (prefix == "EQUIPMENT")
            return m_equipment && m_equipment->WriteTemplateField(writer, rest, flags);
        if (prefix == "MASH")
            return m_mash.WriteTemplateField(writer, rest, flags);
        tag = rest;
    }

    const int id = g_recipeTagMap.Lookup(kRecipeTags, tag);
    switch (id) {
    case 0: return false;

    case 146: case 158: case 161: case 262: case 263: case 300: case 301: case 304: case 336:
    case 337: case 338: case 350: case 358: case 406: case 514: case 554: case 556: case 571:
    case 572: case 573: case 575: case 616: case 708: case 837:
        return WriteTemplateFieldText(this, writer, id, false, flags);

    case 251:
        if (flags & RW_BEERXML) {
            // Without a style template there is no BeerXML to give; a built-in HTML page
            // would not belong in the file.
            if (const CReportTemplate* tmpl = GetXmlTemplate(TYPE_STYLE))
                if (writer)
                    m_style.WriteReport(writer, flags, tmpl);
            return true;
        }
        return WriteTemplateFieldText(this, writer, id, false, flags);

    case 564:
        if (writer) {
            if (m_brewType == BREW_EXTRACT)
                writer->WriteValue("None", flags);
            else
                writer->WriteValue(m_mash.GetFieldText(150, 0), flags);
        }
        return true;

    case 605:
        if (flags & RW_HTML) {
            if (writer) {
                const std::string c = RgbText(GetColorRgb());
                writer->Append("<TABLE><TD BGCOLOR=\"" + c + "\"><FONT COLOR=\"" + c +
                               "\"> Color </FONT></TD></TABLE>");
            }
            return true;
        }
        return WriteTemplateFieldText(this, writer, 216, false, flags);

    case 664:
        if ((flags & RW_BEERXML) && m_equipment) {
            if (const CReportTemplate* tmpl = GetXmlTemplate(TYPE_EQUIPMENT))
                if (writer)
                    m_equipment->WriteReport(writer, flags, tmpl);
            return true;
        }
        return WriteTemplateFieldText(this, writer, id, false, flags);

    case 802:
        if (const CReportTemplate* tmpl = GetXmlTemplate(TYPE_MASH))
            if (writer)
                m_mash.WriteReport(writer, flags, tmpl);
        return true;

    case 823: return WriteTemplateFieldText(this, writer, id, false, flags);

    // The lists (ingredients by kind, the brew-step lists, the mash steps and the sparge
    // steps) and the carbonation sentence, written with the printout's gatherers.
    case 247: case 403: case 796: case 798: case 799: case 800: case 801: case 959: case 960:
    case 961: case 962: case 963: case 964: case 965: case 966: case 969: case 970: case 971:
    case 977: case 978: case 990:
        // A hop row shows the addition's own bitterness, which the bitterness estimate sets:
        // work it out first, as the built-in printout does, so a recipe whose estimates were
        // never computed (new, imported) does not list " - ".
        if (writer)
            GetBitterness();
        return WriteRecipeListField(this, writer, id, flags);

    default: return WriteTemplateFieldText(this, writer, id, true, flags);
    }
}
