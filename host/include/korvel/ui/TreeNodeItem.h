// One row of a tree. A parent shares in owning its children, so a row that something still holds outlives its tree;
// it then has no parent.
#pragma once

#include <QIcon>
#include <QString>

#include <memory>
#include <vector>

class KvOCTreeNodeItem : public std::enable_shared_from_this<KvOCTreeNodeItem> {
public:
    using Children = std::vector<std::shared_ptr<KvOCTreeNodeItem>>;

    KvOCTreeNodeItem() = default;
    KvOCTreeNodeItem(const KvOCTreeNodeItem&) = delete;
    virtual ~KvOCTreeNodeItem();

    const QString& title() const { return m_title; }
    void setTitle(QString title) { m_title = std::move(title); }
    const QIcon& image() const { return m_image; }
    void setImage(QIcon image) { m_image = std::move(image); }

    KvOCTreeNodeItem* parent() const { return m_parent; }
    void setParent(KvOCTreeNodeItem* parent) { m_parent = parent; }
    const Children& children() const { return m_children; }
    // The item's place among its parent's children.
    int position() const { return m_position; }

    void addChild(std::shared_ptr<KvOCTreeNodeItem> child)
    {
        child->m_position = static_cast<int>(m_children.size());
        m_children.push_back(std::move(child));
    }

private:
    QString m_title;
    QIcon m_image;
    KvOCTreeNodeItem* m_parent = nullptr;
    Children m_children;
    int m_position = 0;
};
