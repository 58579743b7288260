// A list of reactors, any of which may add or remove reactors while it is being told something.
#pragma once

#include "core/Breaches.h"

#include <algorithm>
#include <vector>

namespace korvel {

template <class Reactor>
class Reactors {
public:
    void add(Reactor* reactor)
    {
        if (reactor && !has(reactor))
            m_list.push_back(reactor);
    }

    void remove(Reactor* reactor) { std::erase(m_list, reactor); }

    template <class Notice>
    void tell(const Notice& notice) const
    {
        for (Reactor* reactor : std::vector(m_list))
            if (has(reactor))
                callModule("a reactor", [&] { notice(*reactor); });
    }

private:
    bool has(Reactor* reactor) const { return std::ranges::find(m_list, reactor) != m_list.end(); }

    std::vector<Reactor*> m_list;
};

} // namespace korvel
