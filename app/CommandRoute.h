// Command routing: a menu, toolbar or key command is offered to a chain of targets (the active
// view, the document, the main frame, the application) until one handles it. Enabling follows
// the same chain: the first target with a handler decides; a command nobody on the route
// handles is disabled, so the user never clicks a command that silently does nothing.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>

// What a command's menu item or button shows.
struct CommandUi {
    bool enabled = false;
    bool checked = false;
    bool setText = false;  // text replaces the menu text
    std::string text;      // Windows-1252, accelerator after a tab
};

class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;
    // Runs the command when this target handles it; false when it has no handler for it.
    virtual bool OnCommand(int id) = 0;
    // Fills ui when this target handles the command (enabled by default); false when it has no
    // handler for it.
    virtual bool OnUpdateCommand(int id, CommandUi& ui) = 0;
};

// Offers the command to each target in turn; false when none handled it. Null targets are
// skipped.
bool RouteCommand(std::span<ICommandTarget* const> route, int id);
// The state of the command on the route: the first target with a handler decides; disabled
// when nobody handles it.
CommandUi RouteUpdate(std::span<ICommandTarget* const> route, int id);

// A command target made of handlers added one by one, for windows and adapters that handle a
// handful of commands: Add(id, run) handles a command (always enabled); `enabled`, `checked`
// and `text` decide its state when given. Later Adds of the same id replace earlier ones.
class CCommandMap : public ICommandTarget {
public:
    using Run = std::function<void()>;
    using Flag = std::function<bool()>;
    using Text = std::function<bool(std::string&)>;  // false: keep the table's text

    CCommandMap& Add(int id, Run run, Flag enabled = {}, Flag checked = {}, Text text = {});
    void Remove(int id);
    bool Handles(int id) const { return m_handlers.count(id) != 0; }

    bool OnCommand(int id) override;
    bool OnUpdateCommand(int id, CommandUi& ui) override;

private:
    struct Handler {
        Run run;
        Flag enabled;
        Flag checked;
        Text text;
    };
    std::map<int, Handler> m_handlers;
};
