/*
 * Walks a route of targets in order and stops at the first that claims the command, both to run it
 * and to ask for its state. CCommandMap is such a target, backed by a map from id to callbacks. It
 * calls the flag and text callbacks afresh on each request, so no state is cached between calls.
 */
#include "app/CommandRoute.h"

bool RouteCommand(std::span<ICommandTarget* const> route, int id)
{
    for (ICommandTarget* target : route)
        if (target && target->OnCommand(id))
            return true;
    return false;
}

CommandUi RouteUpdate(std::span<ICommandTarget* const> route, int id)
{
    for (ICommandTarget* target : route) {
        if (!target)
            continue;
        // Fresh for each target, so whatever a refusing target wrote is dropped.
        CommandUi ui;
        ui.enabled = true;
        if (target->OnUpdateCommand(id, ui))
            return ui;
    }
    return CommandUi{};
}

CCommandMap& CCommandMap::Add(int id, Run run, Flag enabled, Flag checked, Text text)
{
    // Replaces the whole handler: flags given in an earlier Add do not carry over.
    m_handlers[id] = Handler{std::move(run), std::move(enabled), std::move(checked), std::move(text)};
    return *this;
}

void CCommandMap::Remove(int id) { m_handlers.erase(id); }

bool CCommandMap::OnCommand(int id)
{
    auto it = m_handlers.find(id);
    if (it == m_handlers.end())
        return false;
    // A disabled command does not run even when its key is pressed.
    if (it->second.enabled && !it->second.enabled())
        return true;
    // Copy: the handler may replace or remove itself while it runs.
    Run run = it->second.run;
    // An empty run still counts as handled, which ends the route here.
    if (run)
        run();
    return true;
}

bool CCommandMap::OnUpdateCommand(int id, CommandUi& ui)
{
    auto it = m_handlers.find(id);
    if (it == m_handlers.end())
        return false;
    const Handler& h = it->second;
    ui.enabled = h.enabled ? h.enabled() : true;
    ui.checked = h.checked ? h.checked() : false;
    if (h.text) {
        std::string text;
        if (h.text(text)) {
            ui.setText = true;
            ui.text = std::move(text);
        }
    }
    return true;
}
