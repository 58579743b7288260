/*
 * Undoes and redoes by exchanging stored object states with the current ones. Changes gather in
 * the open step, which closeStep() moves to the done list; undo() and redo() close it first, then
 * pass one step between the two lists.
 */
#include "core/Undo.h"

namespace korvel {

void UndoHistory::record(KvDbImpObject& object, bool appended)
{
    if (std::exchange(object.recordedInStep, m_openStep) == m_openStep)
        return;
    m_open.push_back({object.id, object.state, appended});
    // An object that was just appended goes back to being erased when undone.
    m_open.back().state.erased |= appended;
}

void UndoHistory::closeStep(std::optional<std::uint64_t> joined)
{
    // An empty step must leave m_undone alone, or undo() would lose what can be redone.
    if (m_open.empty())
        return;
    if (!joined || m_done.empty() || m_done.back().number < *joined)
        m_done.push_back({m_openStep, {}});
    std::ranges::move(m_open, std::back_inserter(m_done.back().entries));
    m_open.clear();
    m_undone.clear();
    ++m_openStep;
}

bool UndoHistory::undo()
{
    closeStep();
    return replay(m_done, m_undone);
}

bool UndoHistory::redo()
{
    closeStep();
    return replay(m_undone, m_done);
}

// Swapping the states, last first, turns a step into its own opposite.
bool UndoHistory::replay(std::vector<Step>& from, std::vector<Step>& to)
{
    if (from.empty())
        return false;
    to.push_back(std::move(from.back()));
    from.pop_back();

    std::vector<Entry>& entries = to.back().entries;
    // A joined step can hold an object twice. With states A, then B, and C now, B must go in
    // before A for the undo to end at A.
    std::ranges::reverse(entries);
    for (Entry& entry : entries)
        if (KvDbObject* object = findObject(entry.id))
            std::swap(object->imp().state, entry.state);

    // Reactors hear of it only once the drawing is whole again.
    for (const Entry& entry : entries) {
        const KvDbObject* object = findObject(entry.id);
        if (!object)
            continue;
        ++hostOf(*object->database()).imp().changeCount;
        if (!entry.appended)
            announceChange(*object, entry.state.erased);
        else if (object->isErased())
            announce(*object, &KvDbDatabaseReactor::objectUnAppended);
        else
            announce(*object, &KvDbDatabaseReactor::objectReAppended);
    }
    return true;
}

} // namespace korvel
