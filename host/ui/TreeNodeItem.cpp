#include <korvel/ui/TreeNodeItem.h>

KvOCTreeNodeItem::~KvOCTreeNodeItem()
{
    // Rows nest to any depth, so those that go with this one are taken apart here and not by recursion.
    Children going;
    const auto takeChildrenOf = [&going](KvOCTreeNodeItem& parent) {
        for (auto& child : parent.m_children) {
            if (child->m_parent == &parent)
                child->m_parent = nullptr;
            if (child.use_count() == 1 && !child->m_children.empty())
                going.push_back(std::move(child));
        }
        parent.m_children.clear();
    };

    takeChildrenOf(*this);
    while (!going.empty()) {
        const auto item = std::move(going.back());
        going.pop_back();
        takeChildrenOf(*item);
    }
}
