// Help topics: every help request (the Help button of a dialog, F1 in a window, the Help menu)
// names an id from the one number space of commands, dialogs and views; the topic map turns it
// into a page of the help folder ("<page>.htm"). Ids without an entry use the page "index".
// The pages are shown in the program's help window, which loads local files only.
#pragma once

#include <string>

// The page name of an id ("index" for an id the map does not hold).
const char* HelpTopicPage(int id);
// The id whose help the list's Insert New Item command (259) stands for: the insert command
// of the list's kind (285 for recipes, 211 for hops, ...); 259 itself for any other kind.
int InsertHelpIdOfList(int listKind);
// The page file of an id inside the help folder; "" when no such file exists.
std::string HelpPagePath(int id);

// Where help pages are shown: the help window of the user interface.
class IHelpViewer {
public:
    virtual ~IHelpViewer() = default;
    // Shows a page file of the help folder; false when it could not be shown.
    virtual bool ShowHelpPage(const std::string& path) = 0;
};
// The viewer in use (none until the user interface installs one; tests install fakes).
void SetHelpViewer(IHelpViewer* viewer);
IHelpViewer* GetHelpViewer();

// Shows the help page of an id. Nothing happens (false) when the page file is missing or no
// viewer is installed.
bool ShowHelpTopic(int id);
