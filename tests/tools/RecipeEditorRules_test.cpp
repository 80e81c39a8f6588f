// The recipe editor's enabling rules, menu update rules and the decision taken on leaving.
#include <gtest/gtest.h>

#include <string>

#include "recipe/Recipe.h"
#include "records/Hops.h"
#include "tools/RecipeEditorRules.h"

using namespace recipe_form;

namespace {

// Checks the editor's rules as plain functions, with no form or editor: facts go in, a yes, a no
// or an action comes out. Control enabling depends on a small state record, menu commands on the
// recipe itself, and the decision on leaving on a set of flags plus the user's answer. Each test
// walks a table whose rows name the case, so a failure can be traced to its row.
TEST(RecipeEditorRules, ControlEnabling)
{
    // The fields are, in order, the brew type, the number of fermentation stages, whether the boil
    // volume comes from the equipment, and whether the recipe is locked.
    const CRecipeEnableState allGrain{BREW_ALL_GRAIN, 2, false, false};
    const CRecipeEnableState extract{BREW_EXTRACT, 2, false, false};
    const CRecipeEnableState single{BREW_PARTIAL_MASH, 1, false, false};
    const CRecipeEnableState three{BREW_ALL_GRAIN, 3, false, false};
    const CRecipeEnableState boilFromEquipment{BREW_ALL_GRAIN, 2, true, false};
    // Three stages and all grain, so that the lock alone can be what disables the tertiary and
    // other controls in the locked rows.
    const CRecipeEnableState locked{BREW_ALL_GRAIN, 3, false, true};
    struct Case {
        const char* name;
        CRecipeEnableState state;
        int id;
        bool enabled;
    };
    // Extract turns off the mash and efficiency controls, a stage's controls need at least that
    // many stages, and a boil volume from the equipment disables only its own field, caption and
    // unit, not the batch size. Under the lock the expected survivors are OK, Cancel, Lock, Save
    // As and Help.
    const Case cases[] = {
        {"mash group, all grain", allGrain, kMashGroup, true},
        {"mash group, extract", extract, kMashGroup, false},
        {"mash step list, extract", extract, 555, false},
        {"mash choose, extract", extract, 567, false},
        {"efficiency, extract", extract, kEfficiency, false},
        {"efficiency button, extract", extract, kEfficiencyButton, false},
        {"efficiency, partial mash", single, kEfficiency, true},
        {"batch size, extract", extract, 158, true},
        {"secondary, single stage", single, kSecondaryDays, false},
        {"secondary temp, single stage", single, kSecondaryTemp, false},
        {"secondary caption, single", single, kSecondaryCaption, false},
        {"secondary, two stages", allGrain, kSecondaryDays, true},
        {"tertiary, two stages", allGrain, kTertiaryDays, false},
        {"tertiary caption, two stages", allGrain, kTertiaryCaption, false},
        {"tertiary, three stages", three, kTertiaryTemp, true},
        {"boil volume, typed", allGrain, 304, true},
        {"boil volume, from equipment", boilFromEquipment, 304, false},
        {"boil volume caption, from equipment", boilFromEquipment, 314, false},
        {"boil volume unit, from equipment", boilFromEquipment, 305, false},
        {"batch size, from equipment", boilFromEquipment, 158, true},
        {"locked: batch size", locked, 158, false},
        {"locked: notes", locked, 210, false},
        {"locked: add hops", locked, 286, false},
        {"locked: tertiary", locked, kTertiaryDays, false},
        {"locked: OK", locked, kOk, true},
        {"locked: Cancel", locked, kCancel, true},
        {"locked: Lock", locked, kLock, true},
        {"locked: Save As", locked, kSaveAs, true},
        {"locked: Help", locked, kHelp, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRecipeControlEnabled(c.id, c.state), c.enabled) << c.name;
}

TEST(RecipeEditorRules, MenuCommands)
{
    struct Case {
        const char* name;
        bool locked;
        int hopUse;     // 0: no hop
        double time;
        int command;
        bool enabled;
    };
    // Adjusting bitterness (636) needs an unlocked recipe and a hop used in the boil or as first
    // wort with a time of 0 or more. A flame-out hop at 0 minutes counts, a table hop at -1 does
    // not, and dry or aroma hops never do. The lock also stops scaling, conversion and the other
    // adjustments, but not the shopping list.
    const Case cases[] = {
        {"bitterness with a boil hop", false, HOP_USE_BOIL, 60, 636, true},
        {"bitterness with a flame-out hop", false, HOP_USE_BOIL, 0, 636, true},
        {"bitterness with a first wort hop", false, HOP_USE_FIRST_WORT, 60, 636, true},
        {"bitterness with only a dry hop", false, HOP_USE_DRY_HOP, 0, 636, false},
        {"bitterness with only an aroma hop", false, HOP_USE_AROMA, 0, 636, false},
        {"bitterness with a table hop (time -1)", false, HOP_USE_BOIL, -1, 636, false},
        {"bitterness without hops", false, 0, 0, 636, false},
        {"bitterness locked", true, HOP_USE_BOIL, 60, 636, false},
        {"scale", false, 0, 0, 510, true},
        {"scale locked", true, 0, 0, 510, false},
        {"scale (toolbar) locked", true, 0, 0, 505, false},
        {"save as default locked", true, 0, 0, 577, false},
        {"gravity locked", true, 0, 0, 724, false},
        {"color locked", true, 0, 0, 860, false},
        {"convert locked", true, 0, 0, 864, false},
        {"convert", false, 0, 0, 864, true},
        {"shopping list locked", true, 0, 0, 522, true},
    };
    for (const Case& c : cases) {
        CRecipe r;
        r.m_locked = c.locked;
        // A use of 0 leaves the recipe without ingredients, so a hop row must carry a use code
        // other than 0.
        if (c.hopUse) {
            auto* h = new CHops;
            h->SetUseCode(c.hopUse);
            h->m_boilTime = c.time;
            r.m_ingredients.Add(h);
        }
        EXPECT_EQ(IsRecipeCommandEnabled(c.command, r), c.enabled) << c.name;
    }
}

// Leaving the editor: (discard, OK, new, changed, confirm, answer) -> question, action.
TEST(RecipeEditorRules, SaveOnClose)
{
    using A = RecipeCloseAction;
    struct Case {
        // The first five flags are the facts; answer is the user's reply and may matter only in
        // rows where asks is true.
        bool discard, ok, isNew, changed, confirm, answer;
        bool asks;
        A action;
    };
    // The tests apply in order: discard ends everything, then a stored and unchanged recipe needs
    // nothing, and only then can OK or the confirmation setting decide about a question. So a
    // changed recipe left by OK is replaced even though its row has answer false, because nobody
    // was asked.
    const Case cases[] = {
        // Cancel and Save As: nothing, whatever else.
        {true, false, false, true, true, true, false, A::Nothing},
        {true, false, true, true, true, true, false, A::Nothing},
        {true, true, true, true, false, true, false, A::Nothing},
        // A stored recipe left unchanged: nothing, no question.
        {false, false, false, false, true, true, false, A::Nothing},
        {false, true, false, false, true, true, false, A::Nothing},
        // Changed: replaced; asked only without OK and with confirmation on.
        {false, false, false, true, false, false, false, A::Replace},
        {false, false, false, true, true, true, true, A::Replace},
        {false, false, false, true, true, false, true, A::Nothing},
        {false, true, false, true, true, false, false, A::Replace},
        // New: always stored, changed or not, with the question when confirmation is on.
        {false, false, true, false, false, false, false, A::Add},
        {false, false, true, false, true, true, true, A::Add},
        {false, false, true, false, true, false, true, A::Nothing},
        {false, true, true, false, true, false, false, A::Add},
    };
    for (const Case& c : cases) {
        const CRecipeCloseFacts f{c.discard, c.ok, c.isNew, c.changed, c.confirm};
        // GoogleTest's Message writes bools as words, so a failing row is shown as a run of true
        // and false in the order of the table's columns.
        SCOPED_TRACE(testing::Message() << c.discard << c.ok << c.isNew << c.changed << c.confirm
                                        << c.answer);
        // The question and the action come from separate functions given the same facts, and both
        // are checked so that they cannot drift apart.
        EXPECT_EQ(AsksOnClose(f), c.asks);
        EXPECT_EQ(DecideOnClose(f, c.answer), c.action);
    }
}

}  // namespace
