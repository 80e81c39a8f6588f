// Command routing: the first target with a handler runs the command and decides its state;
// nobody handling it means disabled; a disabled command does not run from its key either.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandRoute.h"

TEST(CommandRoute, FirstHandlerWinsAndUnhandledIsDisabled)
{
    std::vector<std::string> ran;
    bool viewEnabled = false;
    CCommandMap view, doc, frame;
    view.Add(1, [&] { ran.push_back("view 1"); }, [&] { return viewEnabled; });
    doc.Add(1, [&] { ran.push_back("doc 1"); });
    doc.Add(2, [&] { ran.push_back("doc 2"); }, {}, [] { return true; },
            [](std::string& t) { t = "&Undo Add\tCtrl+Z"; return true; });
    frame.Add(3, [&] { ran.push_back("frame 3"); });
    ICommandTarget* route[] = {&view, nullptr, &doc, &frame};

    // The view has a handler for 1 and keeps it disabled: the document's handler is not asked.
    EXPECT_FALSE(RouteUpdate(route, 1).enabled);
    EXPECT_TRUE(RouteCommand(route, 1));
    EXPECT_TRUE(ran.empty());
    viewEnabled = true;
    EXPECT_TRUE(RouteUpdate(route, 1).enabled);
    EXPECT_TRUE(RouteCommand(route, 1));

    const CommandUi two = RouteUpdate(route, 2);
    EXPECT_TRUE(two.enabled);
    EXPECT_TRUE(two.checked);
    EXPECT_TRUE(two.setText);
    EXPECT_EQ(two.text, "&Undo Add\tCtrl+Z");
    EXPECT_TRUE(RouteCommand(route, 2));
    EXPECT_TRUE(RouteCommand(route, 3));

    // Nobody handles 4: greyed out, and routing says so.
    const CommandUi four = RouteUpdate(route, 4);
    EXPECT_FALSE(four.enabled);
    EXPECT_FALSE(RouteCommand(route, 4));
    EXPECT_EQ(ran, (std::vector<std::string>{"view 1", "doc 2", "frame 3"}));

    // A handler that removes itself while it runs.
    CCommandMap once;
    int runs = 0;
    once.Add(5, [&] { ++runs; once.Remove(5); });
    ICommandTarget* r2[] = {&once};
    EXPECT_TRUE(RouteCommand(r2, 5));
    EXPECT_FALSE(RouteCommand(r2, 5));
    EXPECT_EQ(runs, 1);
}
