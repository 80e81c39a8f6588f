// Connects the document's import of ".xml" files to the BeerXML reader.
#include "app/DocItems.h"
#include "app/Document.h"
#include "recipe/BeerXml.h"

int ImportBeerXmlIntoFolder(const std::string& path, CFolder* folder)
{
    CXmlReader reader;
    switch (reader.ImportFile(path, folder)) {
    case BeerXmlResult::Ok: return IMPORT_OK;
    case BeerXmlResult::CannotOpen:
    case BeerXmlResult::TooLarge: return IMPORT_CANNOT_READ;
    default: return IMPORT_NOT_BEERXML;
    }
}

namespace {
const bool kBeerXmlImportInstalled = (g_importBeerXmlHook = &ImportBeerXmlIntoFolder, true);
}  // namespace
