// The report-template registry. Every record kind can be rendered from a template file: a web
// page for the preview pane and printing, a text file, or a BeerXML file. The registry holds
// the built-in templates (registered when the first settings record is made, with the fixed ids
// 1 to 46) and the user's own (ids from 1001, stored in the first option file), and remembers
// for each item type its current template (preview and print) and its BeerXML template (export).
//
// The registry is process state kept beside the settings record; the settings record reaches it
// through these functions. Entries are owned by the registry: pointers handed out stay valid
// until the entry is removed or replaced, or the registry is released.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CArchive;

// Output-kind flags of a template.
enum : int32_t {
    TEMPLATE_HTML = 1,
    TEMPLATE_TEXT = 2,
    TEMPLATE_BUILTIN = 4,  // registered at start-up, never stored
    TEMPLATE_BEERXML = 8,
    TEMPLATE_BREWSHEET = 16,
};

// Built-in templates take ids 1, 2, 3, ...; user templates take ids above this.
constexpr int32_t kFirstUserTemplateId = 1001;

struct CReportTemplate {
    std::string path;       // relative to the templates folder, or a full path
    std::string name;       // shown in template lists ("Classic", "Normal", ...)
    std::string extension;  // of the produced file: "htm", "txt" or "xml"
    int32_t flags = 0;      // TEMPLATE_* bits
    int32_t type = 0;       // the item type code the template renders
    int32_t id = 0;
};

// Creates an entry and returns its id. A path beginning with "$" names a file in the program
// (data) folder: "$NONE.NONE" is the file NONE.NONE there, which does not exist, so the kind's
// built-in page is produced. The id comes from the built-in counter when TEMPLATE_BUILTIN is
// set, else from the user counter; an entry already held under that id is replaced.
int32_t AddTemplate(int32_t type, const std::string& name, const std::string& extension,
                    int32_t flags, const std::string& path);

// Called by every settings record when it is made: the first call registers the 46 built-in
// templates and the current and BeerXML choices; later calls only count.
void RegisterBuiltInTemplates();
// Called by every settings record when it goes away: the last call frees every entry.
void ReleaseBuiltInTemplates();

// The type's current template; null when it has none, its id is negative or names no entry.
CReportTemplate* GetCurrentTemplate(int32_t type);
// Sets (or adds) the type's current id; the id is not checked.
void SetCurrentTemplate(int32_t type, int32_t id);
// The id the type's current choice holds (-1 when none), for the profile keys.
int32_t GetCurrentTemplateId(int32_t type);
// The type's BeerXML template, or null.
CReportTemplate* GetXmlTemplate(int32_t type);

// Every entry of the type in ascending id order.
std::vector<CReportTemplate*> GetTemplatesOfType(int32_t type);
// The path of the lowest-id text template (TEMPLATE_TEXT) of the type; false when none.
bool GetTextTemplateFile(int32_t type, std::string& path);
// The id of the lowest-id HTML template (TEMPLATE_HTML) of the type, or 0.
int32_t GetDefaultTemplateId(int32_t type);

// The entry with the id, or null.
CReportTemplate* FindTemplate(int32_t id);
// Every entry in the registry's order (ascending id); the report templates page lists the
// ones without TEMPLATE_BUILTIN.
std::vector<CReportTemplate*> GetAllTemplates();
// Removes and frees the entry with the id (the file on disk stays). False when none.
bool RemoveTemplate(int32_t id);

// Stores or loads the user templates (those without TEMPLATE_BUILTIN): int32 count, int32 user
// counter, then per entry int32 id, int32 type, string name, string extension, int32 flags,
// string path. A loaded entry never replaces a built-in one: entries with an id up to 1000 or
// with TEMPLATE_BUILTIN are skipped, and the user counter is raised past every loaded id, so a
// later AddTemplate never overwrites a loaded template.
void SerializeTemplateList(CArchive& ar);
