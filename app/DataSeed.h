// The data folder's shipped files: report templates, help pages and tips come with the program
// (the installed share folder, or res/ of the source tree) and are copied into the user's data
// folder where they are missing, so the program finds them beside its tables. A file already
// there is the user's and is never written over.
#pragma once

#include <string>

// Copies every missing file of the shipped "templates" and "help" folders and "tips.txt" from
// `resources` into `data`; returns how many files were copied. Symbolic links and anything that
// is not a plain file or folder are skipped.
int SeedDataFolder(const std::string& resources, const std::string& data);
