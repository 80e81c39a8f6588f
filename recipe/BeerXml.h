// The BeerXML reader: a small XML parser of the program's own that turns a file into a tree of
// element nodes, and the import that makes records of the first list element under the root.
//
// The parser knows elements and character data only: attributes are ignored; comments,
// declarations, processing instructions and a DOCTYPE (with its internal subset) are skipped;
// CDATA sections are copied as they are. Text is decoded to Windows-1252 from the file's
// encoding (a byte-order mark or the XML declaration; UTF-8 when neither says), and the five
// named entities and numeric character references are decoded. The input is read whole into
// memory under a size cap, and the tree is bounded in depth and node count, so a hostile file
// costs a refusal, never the stack or the heap.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class CFolder;
class CXmlNode;

// Why an import did not take place (Ok when it did).
enum class BeerXmlResult : int {
    Ok = 0,
    CannotOpen,   // the file could not be opened or read
    TooLarge,     // the file is larger than kMaxBeerXmlBytes
    TooDeep,      // elements nested deeper than kMaxXmlDepth
    TooManyNodes, // more than kMaxXmlNodes elements
    NotBeerXml,   // no known list element under the root
};

inline constexpr size_t kMaxBeerXmlBytes = size_t(64) << 20;
// BeerXML nests seven levels (RECIPES, RECIPE, MASH, MASH_STEPS, MASH_STEP, field); the rest
// is room for wrappers.
inline constexpr int kMaxXmlDepth = 64;
inline constexpr size_t kMaxXmlNodes = 1000000;

// The user's message for a failed import: "Could not import document - Operation cancelled!"
// for a file that could not be read, "Not a valid BeerXML File - Import Cancelled" otherwise.
const char* BeerXmlResultMessage(BeerXmlResult result);

class CXmlReader {
public:
    // Parses a whole file's bytes. The root node is named "XML" and holds the top-level
    // elements. Null (with the reason in `result`) when a cap was reached.
    std::unique_ptr<CXmlNode> ParseBuffer(std::string_view bytes, BeerXmlResult& result);
    // Reads the file (bounded, binary) and parses it.
    std::unique_ptr<CXmlNode> ParseFile(const std::string& path, BeerXmlResult& result);
    // Reads the file into a folder of its own and, only when that worked, replaces the
    // folder's records by the imported ones (content type set, not modified). On failure the
    // folder is left as it was.
    BeerXmlResult ImportFile(const std::string& path, CFolder* folder);
};

// The records of the first list element found under the root, in the fixed order RECIPES,
// HOPS, FERMENTABLES, MISCS, EQUIPMENTS, MASHS, MASH_STEPS, SHOPS, STYLES, WATERS, YEASTS,
// appended to the folder, whose content type becomes the kind's. NotBeerXml (and content type
// 209) when there is no such list.
BeerXmlResult ImportRecords(const CXmlNode* root, CFolder* folder);

// The input decoded to Windows-1252 text: a UTF-8 or UTF-16 byte-order mark, else the
// declaration's encoding (ISO-8859-1, latin1 and windows-1252 taken byte for byte), else UTF-8.
std::string DecodeXmlText(std::string_view bytes);
