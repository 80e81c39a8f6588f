// Maltquill's entry point. Switches that end the program (--help, the registration switches, an
// unknown switch) are answered here, before wx opens the display, so they work without one;
// everything else runs the CMaltquillApp object and its event loop.
#include <cstdio>
#include <string>
#include <vector>

#include <wx/init.h>

#include "app/CommandLine.h"
#include "app/ui/MaltquillApp.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine cl = ParseCommandLine(args, {});
    switch (cl.action) {
    case CommandLine::kHelp:
        std::fputs(CommandLineUsage().c_str(), stdout);
        return 0;
    case CommandLine::kRegister:
    case CommandLine::kUnregister:
        // Nothing is registered with the desktop from here; the install does that.
        return 0;
    case CommandLine::kBadSwitch:
        std::fprintf(stderr, "maltquill: unknown option %s\n%s", cl.badSwitch.c_str(), CommandLineUsage().c_str());
        return 2;
    case CommandLine::kRun: break;
    }
    return wxEntry(argc, argv);
}
