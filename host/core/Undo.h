// A document's undo history: steps made of the earlier states of the objects that changed.
#pragma once

#include "core/Objects.h"

namespace korvel {

class UndoHistory {
public:
    // Keeps the object's state, unless the open step has an earlier one.
    void record(KvDbImpObject& object, bool appended);

    // The number that the open step will have.
    std::uint64_t openStep() const { return m_openStep; }
    // Closes the open step. It joins the step before it when that is number `joined` or a later one.
    void closeStep(std::optional<std::uint64_t> joined = {});

    // False when there is nothing to undo, or to redo.
    bool undo();
    bool redo();

private:
    struct Entry {
        KvDbObjectId id;
        ObjectState state;
        bool appended;
    };
    struct Step {
        std::uint64_t number;
        std::vector<Entry> entries;
    };

    static bool replay(std::vector<Step>& from, std::vector<Step>& to);

    std::vector<Step> m_done;
    std::vector<Step> m_undone;
    std::vector<Entry> m_open;
    std::uint64_t m_openStep = 1;
};

} // namespace korvel
