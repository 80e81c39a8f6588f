/*
 * Turns the argument list into one action and at most one document path. Each argument is tried as
 * a switch first and as a path second, in a single pass. An unknown switch ends that pass at once,
 * so nothing after it is read.
 */
#include "app/CommandLine.h"

#include <cctype>

namespace {
std::string Lower(const std::string& s)
{
    std::string out = s;
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, const std::string& cwd)
{
    CommandLine cl;
    bool switches = true;
    for (const std::string& arg : args) {
        if (switches && arg == "--") {
            switches = false;
            continue;
        }
        // A lone "-" is one character long and so counts as a path, as does "-x" once "--" has
        // been seen.
        if (switches && arg.size() > 1 && arg[0] == '-') {
            const std::string s = Lower(arg);
            CommandLine::Action a;
            if (s == "-h" || s == "--help")
                a = CommandLine::kHelp;
            else if (s == "-regserver" || s == "--regserver")
                a = CommandLine::kRegister;
            else if (s == "-unregserver" || s == "--unregserver")
                a = CommandLine::kUnregister;
            else {
                cl.action = CommandLine::kBadSwitch;
                cl.badSwitch = arg;
                return cl;
            }
            // The first known switch wins, but a later unknown one still replaces it: "-h -x" ends
            // as kBadSwitch.
            if (cl.action == CommandLine::kRun)
                cl.action = a;
            continue;
        }
        if (arg.empty() || !cl.file.empty())
            continue;
        // A cwd of "/" gives "/a.xml", not "//a.xml". With an empty cwd a relative path stays
        // relative.
        if (arg[0] == '/' || cwd.empty())
            cl.file = arg;
        else
            cl.file = cwd + (cwd.back() == '/' ? "" : "/") + arg;
    }
    return cl;
}

std::string CommandLineUsage()
{
    return "Usage: maltquill [FILE]\n"
           "Starts Maltquill, the brewing program, and opens FILE (a Maltquill file or a BeerXML\n"
           "file) in its scratch pad. When Maltquill is already running, the running copy opens\n"
           "FILE and comes to the front.\n"
           "\n"
           "  -h, --help   show this text and exit\n";
}
