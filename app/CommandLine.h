// The program's command line: switches are read first, before the single-instance check, so a
// registration switch or --help never reaches a running copy.
#pragma once

#include <string>
#include <vector>

struct CommandLine {
    enum Action {
        kRun,         // start (or hand `file` to the running copy)
        kHelp,        // print the usage and end with success
        kRegister,    // desktop registration switches: nothing to register, end with success
        kUnregister,
        kBadSwitch,   // an unknown switch: print the usage and end with failure
    };
    Action action = kRun;
    std::string file;        // the document to open, made absolute; empty for none
    std::string badSwitch;   // the switch that was not understood
};

// args without the program name. A switch is a whole argument starting with "-"; "-RegServer",
// "--regserver", "-UnregServer" and "--unregserver" in any letter case, "-h", "--help".
// Anything else is the document's path; "/" at the start of an argument is a path, and "--"
// ends the switches. Only the first path counts. `cwd` makes a relative path absolute.
CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& cwd);

// The usage text --help prints.
std::string CommandLineUsage();
