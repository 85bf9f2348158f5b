#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

class CCmdUI;

// An object that handles commands: at most one handler and at most one update
// handler per command id. The framework routes a command through a chain of
// targets (view, document, frame, application); the first that knows it wins.
class CCmdTarget
{
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI &)>;

    virtual ~CCmdTarget() = default;

    bool HasCommand(int id) const { return m_handlers.count(id) != 0; }
    bool HasUpdate(int id) const { return m_updates.count(id) != 0; }
    // Runs the handler; false when this target has none.
    bool RunCommand(int id) const;
    // Runs the update handler; false when this target has none.
    bool RunUpdate(CCmdUI &ui) const;

protected:
    // Registering an id twice is a programming error.
    void HandleCommand(int id, Handler handler);
    void HandleUpdate(int id, UpdateHandler handler);

private:
    std::unordered_map<int, Handler> m_handlers;
    std::unordered_map<int, UpdateHandler> m_updates;
};

// A command chain, first target first. Null entries are skipped.
class CCmdRoute
{
public:
    explicit CCmdRoute(std::vector<const CCmdTarget *> chain) : m_chain(std::move(chain)) {}

    // Runs the first handler for id; false when no target handles it.
    bool Command(int id) const;
    // The first update handler for the id decides; without one the command is
    // enabled exactly when some target handles it.
    void Update(CCmdUI &ui) const;
    bool Handles(int id) const;
    bool HasUpdate(int id) const;

private:
    std::vector<const CCmdTarget *> m_chain;
};
