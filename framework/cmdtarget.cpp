/*
 * Stores handlers by command id and finds the one to run. CCmdTarget looks only in its own two
 * maps; CCmdRoute asks its targets in order and stops at the first that answers. Running a command
 * and updating its state are separate searches, so different targets may answer them.
 */
#include "framework/cmdtarget.h"

#include "framework/cmdui.h"

#include <cassert>

bool CCmdTarget::RunCommand(int id) const
{
    auto it = m_handlers.find(id);
    if (it == m_handlers.end())
        return false;
    it->second();
    return true;
}

bool CCmdTarget::RunUpdate(CCmdUI &ui) const
{
    auto it = m_updates.find(ui.m_nID);
    if (it == m_updates.end())
        return false;
    it->second(ui);
    return true;
}

void CCmdTarget::HandleCommand(int id, Handler handler)
{
    // emplace keeps the first handler if the id is already present. With NDEBUG defined the assert
    // is gone, so a second handler would be dropped silently and added would go unread.
    [[maybe_unused]] bool added = m_handlers.emplace(id, std::move(handler)).second;
    assert(added && "one handler per command id");
}

void CCmdTarget::HandleUpdate(int id, UpdateHandler handler)
{
    [[maybe_unused]] bool added = m_updates.emplace(id, std::move(handler)).second;
    assert(added && "one update handler per command id");
}

bool CCmdRoute::Command(int id) const
{
    for (const CCmdTarget *t : m_chain)
        if (t && t->RunCommand(id))
            return true;
    return false;
}

bool CCmdRoute::Handles(int id) const
{
    for (const CCmdTarget *t : m_chain)
        if (t && t->HasCommand(id))
            return true;
    return false;
}

bool CCmdRoute::HasUpdate(int id) const
{
    for (const CCmdTarget *t : m_chain)
        if (t && t->HasUpdate(id))
            return true;
    return false;
}

void CCmdRoute::Update(CCmdUI &ui) const
{
    // A handler may enable or check; start from "enabled, unchecked" so that an
    // update handler that only checks leaves the item enabled.
    ui.Enable(true);
    for (const CCmdTarget *t : m_chain)
        if (t && t->RunUpdate(ui))
            return;
    // Reached only when no target has an update handler: a command that can be run stays enabled,
    // one without a handler is disabled.
    ui.Enable(Handles(ui.m_nID));
}
