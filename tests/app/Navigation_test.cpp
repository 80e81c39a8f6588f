// The view-switch table written out in full, the context toolbars, and the back/forward history
// rules: sequences of steps, Back after the current folder went, and removing a folder or record
// that several history places refer to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Navigation.h"
#include "model/Folder.h"

namespace {
using K = ViewKind;
using S = ListSource;
using C = ContextTable;

// One expected row. The title is not compared through the row but through ViewTitle, which takes
// the command; the other fields are compared with the row that FindViewSwitch returns.
struct ViewCase {
    int command;
    const char* title;
    ViewKind kind;
    ListSource source;
    int listKind;
    bool preview;
    ContextTable context;
};
}  // namespace

TEST(ViewSwitch, EveryViewCommandWithTitleViewListPreviewAndContext)
{
    const ViewCase cases[] = {
        {129, "Hydrometer Adjust", K::Tool, S::None, 0, false, C::None},
        {135, "Percent Alcohol and Attenuation", K::Tool, S::None, 0, false, C::None},
        {144, "Carbonation", K::Tool, S::None, 0, false, C::None},
        {160, "Calculate Hops Bitterness", K::Tool, S::None, 0, false, C::None},
        {198, "Volume Units", K::Tool, S::None, 0, false, C::None},
        {199, "Weight Units", K::Tool, S::None, 0, false, C::None},
        {212, "Hops", K::List, S::Table, 204, true, C::Hops},
        {225, "Grains, Extracts & Sugars", K::List, S::Table, 205, true, C::Grains},
        {256, "Beer Styles", K::List, S::Table, 206, true, C::Styles},
        {266, "Recipe View", K::RecipeEditor, S::None, 0, false, C::RecipeView},
        {267, "My Recipes", K::List, S::Table, 209, true, C::Recipes},
        {329, "Yeasts", K::List, S::Table, 208, true, C::Yeasts},
        {339, "Temperature Units", K::Tool, S::None, 0, false, C::None},
        {340, "Pressure Units", K::Tool, S::None, 0, false, C::None},
        {352, "Water Profiles", K::List, S::Table, 207, true, C::Water},
        {356, "Specific Gravity Units", K::Tool, S::None, 0, false, C::None},
        {360, "Strike/Infusion Temp", K::Tool, S::None, 0, false, C::None},
        {371, "Miscellaneous", K::List, S::Table, 343, true, C::Misc},
        {373, "Recycle Bin", K::List, S::Table, 372, true, C::Recycle},
        {388, "Recipe Folder", K::List, S::Folder, 209, true, C::Recipes},
        {391, "Open Document", K::List, S::ScratchPad, 0, true, C::None},
        {395, "Hops Age", K::Tool, S::None, 0, false, C::None},
        {424, "Water Profile", K::Tool, S::None, 0, false, C::None},
        {517, "Shopping List", K::List, S::Table, 516, true, C::Shopping},
        {529, "Mash Profiles", K::List, S::Table, 528, true, C::Mash},
        {590, "Decoction Volume", K::Tool, S::None, 0, false, C::None},
        {592, "Boil Off", K::Tool, S::None, 0, false, C::None},
        {594, "Dilution Tool", K::Tool, S::None, 0, false, C::None},
        {608, "Water Needed", K::Tool, S::None, 0, false, C::None},
        {660, "Equipment", K::List, S::Table, 659, true, C::Equipment},
        {735, "Refractometer Tool", K::Tool, S::None, 0, false, C::None},
        {752, "Weight to Volume", K::Tool, S::None, 0, false, C::None},
        {848, "Inventory", K::List, S::Inventory, 850, true, C::Inventory},
        {915, "Calendar View", K::Calendar, S::None, 0, true, C::Calendar},
        {944, "Notes", K::List, S::Table, 939, true, C::Notes},
        {992, "Adjust Mash Temperature", K::Tool, S::None, 0, false, C::None},
    };
    // With the sizes equal and each of these different commands found below, the table can hold no
    // further row. A new view therefore has to be added here as well.
    ASSERT_EQ(ViewSwitchTable().size(), std::size(cases));
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.command);
        const ViewSwitchRow* row = FindViewSwitch(c.command);
        // A failed lookup ends the whole test here, because the lines below read through the
        // pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(ViewTitle(c.command), c.title);
        EXPECT_EQ(row->kind, c.kind);
        EXPECT_EQ(row->source, c.source);
        // The tools have list kind 0, and so does the scratch pad view, 391, although it is a
        // list. Its row also names no context table; that depends on the content type, as the next
        // test shows.
        EXPECT_EQ(row->listKind, c.listKind);
        EXPECT_EQ(row->preview, c.preview);
        EXPECT_EQ(row->context, c.context);
    }
    // A command that is not a view gives null, so callers can use the lookup to ask whether a
    // command switches views at all.
    for (int notAView : {0, 257, 285, 57634})
        EXPECT_EQ(FindViewSwitch(notAView), nullptr) << notAView;
}

TEST(ViewSwitch, ScratchPadContextFollowsItsContentType)
{
    // The last three types give no toolbar. For 939 and 372 this differs from the normal views:
    // commands 944 and 373 list the same kinds with the Notes and Recycle toolbars.
    const std::pair<int, ContextTable> cases[] = {
        {204, C::Hops}, {205, C::Grains}, {206, C::Styles}, {207, C::Water}, {208, C::Yeasts},
        {209, C::Recipes}, {343, C::Misc}, {516, C::Shopping}, {528, C::Mash}, {659, C::Equipment},
        {939, C::None}, {372, C::None}, {0, C::None},
    };
    for (auto [type, table] : cases)
        EXPECT_EQ(ContextTableForContentType(type), table) << type;
}

TEST(ViewSwitch, ContextToolbarRows)
{
    // Each button becomes one string of icon, command and text, so "209 259 New Recipe" is icon
    // 209 sending command 259. Comparing whole vectors checks the order and number of the buttons
    // too.
    auto rows = [](ContextTable t) {
        std::vector<std::string> out;
        for (const ContextButton& b : ContextButtons(t))
            out.push_back(std::to_string(b.iconId) + " " + std::to_string(b.command) + " " + b.text);
        return out;
    };
    EXPECT_EQ(rows(C::Recipes), (std::vector<std::string>{"209 259 New Recipe", "330 330 New Folder",
        "516 522 Add to List", "510 510 Scale", "864 864 Convert Recipe", "711 711 Copy to Brew Log",
        "914 914 Lock/Unlock"}));
    EXPECT_EQ(rows(C::RecipeView), (std::vector<std::string>{"516 522 Add to List",
        "583 583 Remove from Inventory", "510 510 Scale", "864 864 Convert", "204 636 Bitterness",
        "860 860 Color", "724 724 Gravity", "584 584 Preview BrewSheet"}));
    EXPECT_EQ(rows(C::Calendar), (std::vector<std::string>{"409 938 Calendar Options", "939 940 New Note",
        "989 989 Previous Year", "918 918 Previous Month", "930 930 Today", "917 917 Next Month",
        "988 988 Next Year"}));
    EXPECT_EQ(rows(C::Recycle), (std::vector<std::string>{"372 423 Empty Recycle Bin"}));
    EXPECT_EQ(rows(C::Inventory), (std::vector<std::string>{"538 606 Print Inventory",
        "261 261 Item Properties", "991 991 Set Unit Price"}));
    EXPECT_EQ(rows(C::Shopping), (std::vector<std::string>{"516 259 New Item", "538 606 Print List",
        "582 582 Empty List", "581 581 Add List to Inventory", "719 719 Round-up Selected Amounts",
        "991 991 Set Unit Price"}));
    EXPECT_EQ(rows(C::Notes), (std::vector<std::string>{"939 259 New Note", "950 954 Mark As Completed",
        "946 946 Show All Types", "939 947 Show Notes Only", "949 949 Show Events Only",
        "948 948 Show Tasks Only", "950 950 Show Completed Tasks Only"}));
    // Only the first button is compared for these toolbars. They share command 259 and differ in
    // icon and text.
    const std::pair<ContextTable, const char*> single[] = {
        {C::Grains, "205 259 New Grain or Extract"}, {C::Misc, "343 259 New Misc"},
        {C::Yeasts, "208 259 New Yeast"}, {C::Hops, "204 259 New Hops"}, {C::Styles, "206 259 New Style"},
        {C::Mash, "528 259 New Mash Profile"}, {C::Equipment, "659 259 New Equipment"},
        {C::Water, "207 259 New Water"},
    };
    // The checked access throws on an empty toolbar, so a table without buttons fails the test
    // instead of reading past the end.
    for (auto [table, first] : single)
        EXPECT_EQ(rows(table).at(0), first);
    EXPECT_EQ(rows(C::Grains).size(), 3u);
    EXPECT_TRUE(rows(C::None).empty());
}

// ---- history ---------------------------------------------------------------------------------

namespace {
// Runs the history part of switches the way the frame does: Back switches to the top of the
// back stack in back mode, Forward pops the forward stack and switches in forward mode.
struct Walker {
    CNavHistory h;
    // The history does not keep the current place itself; it is handed to Step with each switch.
    // Whoever drives the history must hold it and update it.
    Place cur;
    // Going to the place already shown records nothing. Otherwise Step must run before cur
    // changes, because it needs both the place being left and the one being entered.
    void Go(const Place& p, int mode = kNewStep)
    {
        if (p == cur)
            return;
        h.Step(cur, p, mode);
        cur = p;
    }
    void Back()
    {
        if (h.CanGoBack())
            Go(h.BackTarget(), kStepBack);
    }
    // The place comes off the forward stack before the switch, so Step is left to record only the
    // place being left.
    void Forward()
    {
        if (h.CanGoForward())
            Go(h.PopForward(), kStepForward);
    }
    // Only the commands are listed, bottom first. Two places with the same command but different
    // folders look alike here, such as the two 388 entries in the removal test.
    std::vector<int> BackCmds() const
    {
        std::vector<int> v;
        for (const Place& p : h.BackStack())
            v.push_back(p.command);
        return v;
    }
    std::vector<int> ForwardCmds() const
    {
        std::vector<int> v;
        for (const Place& p : h.ForwardStack())
            v.push_back(p.command);
        return v;
    }
};
// These places have a command but no folder or record. C3 is so called because C already stands
// for ContextTable in this file.
const Place A{267}, B{212}, C3{339}, D{915};
using V = std::vector<int>;
}  // namespace

TEST(History, StepsBackAndForwardSequences)
{
    struct Case {
        const char* name;
        std::string steps;  // letters go to a place, '<' Back, '>' Forward
        int current;
        V back;      // bottom first
        V forward;   // bottom first (top last)
    };
    // Take "BC<<>" from 267. B and C leave 267, 212 behind with 339 current. Two steps back reach
    // 267 with 339, 212 ahead, and Forward takes the top, 212, leaving 267 behind and 339 ahead.
    // In "BCB" the second B takes 212 out of the back stack and pushes 339, giving 267, 339.
    const Case cases[] = {
        {"first switch records the start", "B", 212, {267}, {}},
        {"two steps back", "BC<<", 267, {}, {339, 212}},
        {"forward after two back", "BC<<>", 212, {267}, {339}},
        {"a new step empties forward", "BC<<D", 915, {267}, {}},
        {"back to a place already behind keeps it once", "BA", 267, {212}, {}},
        {"the same place twice is no step", "BB", 212, {267}, {}},
        {"back and forward return to the start", "BC<>", 339, {267, 212}, {}},
        {"back on an empty history does nothing", "<", 267, {}, {}},
        {"forward on an empty forward stack does nothing", "B>", 212, {267}, {}},
        {"going to the place on top of the back stack takes it off", "BCB", 212, {267, 339}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker w;
        w.cur = A;  // the frame starts on My Recipes, set directly
        for (char s : c.steps) {
            switch (s) {
            case 'A': w.Go(A); break;
            case 'B': w.Go(B); break;
            case 'C': w.Go(C3); break;
            case 'D': w.Go(D); break;
            case '<': w.Back(); break;
            case '>': w.Forward(); break;
            }
        }
        EXPECT_EQ(w.cur.command, c.current);
        EXPECT_EQ(w.BackCmds(), c.back);
        EXPECT_EQ(w.ForwardCmds(), c.forward);
        // The current place is never in the back stack after a switch.
        for (const Place& p : w.h.BackStack())
            EXPECT_FALSE(p == w.cur);
    }
}

namespace {
// A recipe table with folders F1 > F2 and records r1 (in F1) and r2 (in F2).
struct Tree {
    CFolder table, f1, f2, r1, r2;  // folders stand in for records: only identity matters
    // The tree is linked through Add alone, so the containment tests below rest on each folder's
    // item list.
    Tree()
    {
        table.Add(&f1);
        f1.Add(&f2);
        f1.Add(&r1);
        f2.Add(&r2);
    }
    // The folders hold pointers to members of this same object. Emptying them here, while all
    // members are still alive, keeps each folder from touching an item that has already been
    // destroyed.
    ~Tree()
    {
        f2.RemoveAll();
        f1.RemoveAll();
        table.RemoveAll();
    }
};
}  // namespace

TEST(History, RemoveDropsEveryPlaceInsideWhatGoes)
{
    Tree t;
    struct Case {
        const char* name;
        CDbItem* removed;
        // Places without a folder or record, such as 267 and 660, survive every removal, even that
        // of the whole table.
        V back, forward;  // what is left, bottom first
    };
    // Before: back = [267, 388 f1, 388 f2, 266 r2 (in f2)], current 212,
    //         forward = [660, 915, 266 r1 (in f1)].
    const Case cases[] = {
        {"nothing", nullptr, {267, 388, 388, 266}, {660, 915, 266}},
        {"a leaf folder: its place and the recipe in it", &t.f2, {267, 388}, {660, 915, 266}},
        {"the outer folder takes every place below it, on both stacks", &t.f1, {267}, {660, 915}},
        {"a record: only the places of that record", &t.r2, {267, 388, 388}, {660, 915, 266}},
        {"a record on the forward stack", &t.r1, {267, 388, 388, 266}, {660, 915}},
        {"the whole table", &t.table, {267}, {660, 915}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walker w;
        w.cur = A;
        // Seven steps leave seven places behind with 660 current. Three steps back then push 660,
        // 915 and the recipe r1 onto the forward stack and end at 212, with four places still
        // behind. This puts r2 on the back stack and r1 on the forward stack, so both are covered
        // by one setup.
        w.Go({388, &t.f1});
        w.Go({388, &t.f2});
        w.Go({266, &t.f2, &t.r2});
        w.Go({212});
        w.Go({266, &t.f1, &t.r1});
        w.Go({915});
        w.Go({660});
        w.Back();
        w.Back();
        w.Back();
        // Stops the test if the steps did not lead to the expected start, since the results below
        // would then mean nothing.
        ASSERT_EQ(w.cur.command, 212);
        // Removing f1 takes its own place, that of f2 inside it and that of r2 from the back
        // stack, and r1 from the forward stack. Removing just r2 keeps the place of its folder f2,
        // which still exists.
        w.h.Remove(c.removed);
        EXPECT_EQ(w.BackCmds(), c.back);
        EXPECT_EQ(w.ForwardCmds(), c.forward);
    }
}

TEST(History, RefersToFollowsFoldersDownButNotUp)
{
    Tree t;
    EXPECT_TRUE(RefersTo(&t.f1, &t.f1));
    EXPECT_TRUE(RefersTo(&t.f1, &t.f2));
    EXPECT_TRUE(RefersTo(&t.f1, &t.r2));
    EXPECT_TRUE(RefersTo(&t.table, &t.r2));
    // The first argument is what goes and the second what a place points to. Removing f2 must not
    // drop places of its parent f1, or of r1, which lies beside it.
    EXPECT_FALSE(RefersTo(&t.f2, &t.f1));
    EXPECT_FALSE(RefersTo(&t.f2, &t.r1));
    EXPECT_FALSE(RefersTo(&t.r1, &t.f1));
    // Null on either side is no match, so places without a folder or record are never taken as
    // lying inside something.
    EXPECT_FALSE(RefersTo(nullptr, &t.r1));
    EXPECT_FALSE(RefersTo(&t.f1, nullptr));
}
