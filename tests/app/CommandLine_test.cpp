// The command line: switches that end the program, paths made absolute for the hand-over, and
// what counts as a path.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLine, SwitchesAndPaths)
{
    using A = CommandLine::Action;
    struct Case {
        std::vector<std::string> args;
        A action;
        std::string file;
    };
    const Case cases[] = {
        {{}, A::kRun, ""},
        {{"beer.mqx"}, A::kRun, "/home/me/beer.mqx"},
        {{"sub/beer.mqx"}, A::kRun, "/home/me/sub/beer.mqx"},
        {{"/tmp/beer.mqx"}, A::kRun, "/tmp/beer.mqx"},
        {{"/RegServer"}, A::kRun, "/RegServer"},          // a leading "/" is a path
        {{"-RegServer"}, A::kRegister, ""},
        {{"--regserver"}, A::kRegister, ""},
        {{"-REGSERVER"}, A::kRegister, ""},
        {{"-UnregServer"}, A::kUnregister, ""},
        {{"--unregserver"}, A::kUnregister, ""},
        {{"RegServer"}, A::kRun, "/home/me/RegServer"},  // no dash: a file name
        {{"-RegServerX"}, A::kBadSwitch, ""},             // whole arguments only
        {{"--help"}, A::kHelp, ""},
        {{"-h"}, A::kHelp, ""},
        {{"a.mqx", "--help"}, A::kHelp, "/home/me/a.mqx"},
        {{"--", "-odd.mqx"}, A::kRun, "/home/me/-odd.mqx"},
        {{"a.mqx", "b.mqx"}, A::kRun, "/home/me/a.mqx"},  // the first path counts
        {{"--frobnicate"}, A::kBadSwitch, ""},
        {{"-"}, A::kRun, "/home/me/-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0]);
        const CommandLine cl = ParseCommandLine(c.args, "/home/me");
        EXPECT_EQ(cl.action, c.action);
        if (c.action != A::kBadSwitch) {
            EXPECT_EQ(cl.file, c.file);
        }
    }
    EXPECT_EQ(ParseCommandLine({"--frobnicate"}, "/").badSwitch, "--frobnicate");
    EXPECT_EQ(ParseCommandLine({"x.mqx"}, "/").file, "/x.mqx");
    EXPECT_NE(CommandLineUsage().find("--help"), std::string::npos);
}
