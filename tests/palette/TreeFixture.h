// The fixture of the tests of the tree and its rows: the real palette on screen, following the drawing that a test
// opens. A row is named by the titles below the root row, as in "Images/Aerial"; "" is the root row. Menu entries are
// named likewise, without an ellipsis.
#pragma once

#include "palette/items/KvOCXrefTreeNodeItem.h"
#include "palette/tree/KvOCXRefViewController.h"
#include "palette/tree/KvOCXrefTreeView.h"
#include "support/HostTest.h"

class TreeFixture : public HostTest {
protected:
    using Texts = std::vector<std::string>;

    TreeFixture();
    ~TreeFixture() override;

    // One of every kind, all healthy and inserted: Site, Aerial, Costs, Fire (DWF), Road (DGN) and Survey (PDF). Site
    // holds Trees and an Aerial of its own. Tags are the names; that of the nested image is "Inner".
    void openOneOfEach();

    KvOCXrefTreeView& view() const { return *m_view; }
    KvOCXRefViewController& tree() const { return *m_view->controller(); }

    Texts rows() const;
    Texts selectedRows() const;
    // These throw when there is no such row.
    QModelIndex indexOf(const std::string& name) const;
    KvOCXrefTreeNodeItem& row(const std::string& name) const;
    std::string icon(const std::string& name) const;
    std::string tooltip(const std::string& name) const;
    void select(const Texts& names) const;

    // As a right click finds it.
    QMenu* menuOf(const std::string& name) const;
    // The entries that are disabled, and with a "*" those that are marked: "Open, *Unload, Path/Remove Path".
    std::string menuStates(const std::string& name) const;
    // Leaves whatever the entry queues waiting.
    void choose(const std::string& name, const std::string& entry) const;

    // Each with "^C" for a cancel character and "$" for a line break, and with " (echo)" where that is on.
    static Texts queuedLines();
    // How many paths are lit in the current drawing.
    std::size_t litCount() const { return korvel::highlightedPaths(document()).size(); }

private:
    KvOCXrefTreeView* m_view = nullptr; // The palette's, which lives as long as the process.
};

// The name of the row of a drawing reference.
inline std::string xref(const std::string& name)
{
    return "External References/" + name;
}
