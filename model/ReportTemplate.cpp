#include "model/ReportTemplate.h"

#include <limits>
#include <map>
#include <memory>

#include "model/DbItem.h"
#include "platform/Archive.h"
#include "platform/DataPaths.h"

namespace {
struct Registry {
    std::map<int32_t, std::unique_ptr<CReportTemplate>> templates;  // id -> entry
    std::map<int32_t, int32_t> current;                            // item type -> id
    std::map<int32_t, int32_t> xml;                                // item type -> id
    int32_t builtInCounter = 0;
    int32_t userCounter = kFirstUserTemplateId - 1;
    int refCount = 0;
};

Registry& R()
{
    static Registry registry;
    return registry;
}

CReportTemplate* Lookup(const std::map<int32_t, int32_t>& choices, int32_t type)
{
    auto it = choices.find(type);
    if (it == choices.end() || it->second < 0)
        return nullptr;
    return FindTemplate(it->second);
}

// The next free user id. The counter only grows; should it ever reach the top of the int32
// range, the lowest unused id above the built-ins is taken instead of wrapping round.
int32_t NextUserId()
{
    Registry& r = R();
    if (r.userCounter < kFirstUserTemplateId - 1)
        r.userCounter = kFirstUserTemplateId - 1;
    if (r.userCounter < std::numeric_limits<int32_t>::max())
        return ++r.userCounter;
    int32_t id = kFirstUserTemplateId;
    while (r.templates.count(id))
        ++id;
    return id;
}

void RegisterAll()
{
    const int32_t classic = TEMPLATE_HTML | TEMPLATE_BUILTIN;                         // 5
    const int32_t brewsheet = TEMPLATE_HTML | TEMPLATE_BUILTIN | TEMPLATE_BREWSHEET;  // 21
    const int32_t beerXml = TEMPLATE_BUILTIN | TEMPLATE_BEERXML;                      // 12
    const int32_t text = TEMPLATE_TEXT | TEMPLATE_BUILTIN;                            // 6

    // The order fixes the ids 1 to 46: built-in entries are never stored, so they must come
    // out the same at every start.
    for (int32_t type : {TYPE_HOPS, TYPE_YEAST, TYPE_GRAIN, TYPE_WATER, TYPE_RECIPE, TYPE_SHOPPING,
                         TYPE_MISC, TYPE_MASHSTEP, TYPE_MASH, TYPE_EQUIPMENT, TYPE_STYLE})
        AddTemplate(type, "Classic", "htm", classic, "$NONE.NONE");                    // 1-11
    AddTemplate(TYPE_RECIPE, "Classic Brewsheet", "htm", brewsheet, "$NONE.NONE");     // 12

    struct Row {
        int32_t type;
        const char* path;
    };
    static const Row normal[] = {
        {TYPE_HOPS, "hop_template.htm"},     {TYPE_YEAST, "yeast_template.htm"},
        {TYPE_GRAIN, "grain_template.htm"},  {TYPE_WATER, "water_template.htm"},
        {TYPE_RECIPE, "recipe_template.htm"}, {TYPE_MISC, "misc_template.htm"},
        {TYPE_MASH, "mash_template.htm"},    {TYPE_EQUIPMENT, "equip_template.htm"},
        {TYPE_STYLE, "style_template.htm"},
    };
    for (const Row& row : normal)
        AddTemplate(row.type, "Normal", "htm", classic, row.path);                     // 13-21

    static const Row xml[] = {
        {TYPE_HOPS, "hopxml.xml"},          {TYPE_YEAST, "yeastxml.xml"},
        {TYPE_GRAIN, "grainxml.xml"},       {TYPE_WATER, "waterxml.xml"},
        {TYPE_RECIPE, "recipexml.xml"},     {TYPE_MISC, "miscxml.xml"},
        {TYPE_MASH, "mashxml.xml"},         {TYPE_MASHSTEP, "mash_stepxml.xml"},
        {TYPE_EQUIPMENT, "equipxml.xml"},   {TYPE_STYLE, "stylexml.xml"},
    };
    for (const Row& row : xml)
        AddTemplate(row.type, "BeerXML", "xml", beerXml, row.path);                    // 22-31

    static const Row texts[] = {
        {TYPE_RECIPE, "recipetxt.txt"}, {TYPE_HOPS, "hoptxt.txt"},
        {TYPE_YEAST, "yeasttxt.txt"},   {TYPE_GRAIN, "graintxt.txt"},
        {TYPE_WATER, "watertxt.txt"},   {TYPE_MASH, "mashtxt.txt"},
        {TYPE_EQUIPMENT, "equiptxt.txt"}, {TYPE_STYLE, "styletxt.txt"},
        {TYPE_MISC, "misctxt.txt"},
    };
    for (const Row& row : texts)
        AddTemplate(row.type, "Text", "txt", text, row.path);                          // 32-40

    AddTemplate(TYPE_RECIPE, "Competition - Simple", "htm", classic, "competition_template.htm");
    AddTemplate(TYPE_RECIPE, "Competition - Detailed", "htm", classic, "competition_detailed.htm");
    AddTemplate(TYPE_NOTES, "Classic", "htm", classic, "$NONE.NONE");                  // 43
    AddTemplate(TYPE_NOTES, "Normal", "htm", classic, "note_template.htm");            // 44
    AddTemplate(TYPE_NOTES, "Text", "txt", text, "notetxt.txt");                       // 45
    AddTemplate(TYPE_RECIPE, "New Brewsheet", "htm", classic, "brewsheet_template.htm");  // 46

    static const int32_t currentIds[][2] = {
        {TYPE_SHOPPING, 6}, {TYPE_MASHSTEP, 8}, {TYPE_HOPS, 13},  {TYPE_YEAST, 14},
        {TYPE_GRAIN, 15},   {TYPE_WATER, 16},   {TYPE_RECIPE, 17}, {TYPE_MISC, 18},
        {TYPE_MASH, 19},    {TYPE_EQUIPMENT, 20}, {TYPE_STYLE, 21}, {TYPE_NOTES, 44},
    };
    for (const auto& c : currentIds)
        SetCurrentTemplate(c[0], c[1]);

    static const int32_t xmlIds[][2] = {
        {TYPE_HOPS, 22}, {TYPE_YEAST, 23},    {TYPE_GRAIN, 24},     {TYPE_WATER, 25},
        {TYPE_RECIPE, 26}, {TYPE_MISC, 27},   {TYPE_MASH, 28},      {TYPE_MASHSTEP, 29},
        {TYPE_EQUIPMENT, 30}, {TYPE_STYLE, 31},
    };
    for (const auto& c : xmlIds)
        R().xml[c[0]] = c[1];
}

// The entry of the type with the lowest id that has all of the given flag bits.
const CReportTemplate* LowestWithFlag(int32_t type, int32_t flag)
{
    for (const auto& [id, entry] : R().templates)  // ascending ids
        if (entry->type == type && (entry->flags & flag) == flag)
            return entry.get();
    return nullptr;
}
}  // namespace

int32_t AddTemplate(int32_t type, const std::string& name, const std::string& extension,
                    int32_t flags, const std::string& path)
{
    Registry& r = R();
    auto entry = std::make_unique<CReportTemplate>();
    entry->type = type;
    entry->name = name;
    entry->extension = extension;
    entry->flags = flags;
    if (!path.empty() && path[0] == '$')
        entry->path = JoinPath(GetDataFolder(), path.substr(1));
    else
        entry->path = path;
    entry->id = (flags & TEMPLATE_BUILTIN) ? ++r.builtInCounter : NextUserId();
    const int32_t id = entry->id;
    r.templates[id] = std::move(entry);
    return id;
}

void RegisterBuiltInTemplates()
{
    Registry& r = R();
    if (++r.refCount != 1)
        return;
    r.userCounter = kFirstUserTemplateId - 1;
    // Restart the built-in ids as well, so a registry made again after a release hands out the
    // same ids 1 to 46.
    r.builtInCounter = 0;
    RegisterAll();
}

void ReleaseBuiltInTemplates()
{
    Registry& r = R();
    if (r.refCount <= 0)
        return;
    if (--r.refCount == 0)
        r.templates.clear();
}

CReportTemplate* GetCurrentTemplate(int32_t type)
{
    return Lookup(R().current, type);
}

void SetCurrentTemplate(int32_t type, int32_t id)
{
    R().current[type] = id;
}

int32_t GetCurrentTemplateId(int32_t type)
{
    auto it = R().current.find(type);
    return it == R().current.end() ? -1 : it->second;
}

CReportTemplate* GetXmlTemplate(int32_t type)
{
    return Lookup(R().xml, type);
}

std::vector<CReportTemplate*> GetTemplatesOfType(int32_t type)
{
    std::vector<CReportTemplate*> out;
    for (const auto& [id, entry] : R().templates)
        if (entry->type == type)
            out.push_back(entry.get());
    return out;
}

bool GetTextTemplateFile(int32_t type, std::string& path)
{
    const CReportTemplate* t = LowestWithFlag(type, TEMPLATE_TEXT);
    if (!t) {
        path.clear();
        return false;
    }
    path = t->path;
    return true;
}

int32_t GetDefaultTemplateId(int32_t type)
{
    const CReportTemplate* t = LowestWithFlag(type, TEMPLATE_HTML);
    return t ? t->id : 0;
}

CReportTemplate* FindTemplate(int32_t id)
{
    auto it = R().templates.find(id);
    return it == R().templates.end() ? nullptr : it->second.get();
}

std::vector<CReportTemplate*> GetAllTemplates()
{
    std::vector<CReportTemplate*> out;
    out.reserve(R().templates.size());
    for (const auto& [id, entry] : R().templates)
        out.push_back(entry.get());
    return out;
}

bool RemoveTemplate(int32_t id)
{
    return R().templates.erase(id) != 0;
}

void SerializeTemplateList(CArchive& ar)
{
    Registry& r = R();
    if (ar.IsStoring()) {
        int32_t count = 0;
        for (const auto& [id, entry] : r.templates)
            if (!(entry->flags & TEMPLATE_BUILTIN))
                ++count;
        ar.WriteInt32(count);
        ar.WriteInt32(r.userCounter);
        for (const auto& [id, entry] : r.templates) {
            if (entry->flags & TEMPLATE_BUILTIN)
                continue;
            ar.WriteInt32(entry->id);
            ar.WriteInt32(entry->type);
            ar.WriteString(entry->name);
            ar.WriteString(entry->extension);
            ar.WriteInt32(entry->flags);
            ar.WriteString(entry->path);
        }
        return;
    }

    const int32_t count = ar.ReadInt32();
    const int32_t counter = ar.ReadInt32();
    // The next user id is the counter plus 1: above the built-ins, and (raised below as entries
    // come in, so a load that fails part way leaves it sound) above every loaded id.
    r.userCounter = counter < kFirstUserTemplateId - 1 ? kFirstUserTemplateId - 1 : counter;
    // An entry takes at least three int32 and three one-byte string prefixes: a count beyond
    // the bytes left is damage, refused before anything is read.
    constexpr size_t kMinEntryBytes = 3 * 4 + 3;
    if (count > 0 && size_t(count) > ar.Remaining() / kMinEntryBytes)
        throw CArchiveException();
    for (int32_t i = 0; i < count; ++i) {
        auto entry = std::make_unique<CReportTemplate>();
        entry->id = ar.ReadInt32();
        entry->type = ar.ReadInt32();
        entry->name = ar.ReadString();
        entry->extension = ar.ReadString();
        entry->flags = ar.ReadInt32();
        entry->path = ar.ReadString();
        // The built-ins are never stored; an entry that claims a built-in id or the built-in
        // flag would replace one of them, so it is dropped.
        if (entry->id < kFirstUserTemplateId || (entry->flags & TEMPLATE_BUILTIN))
            continue;
        if (entry->id > r.userCounter)
            r.userCounter = entry->id;
        const int32_t id = entry->id;
        r.templates[id] = std::move(entry);
    }
}
