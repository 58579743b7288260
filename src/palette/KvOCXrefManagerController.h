// The root of the palette: the toolbar and tree above, the details below, in a view that the host docks or floats.
// It follows the host's documents and commands, and decides when the tree is rebuilt (RefreshPolicy.cpp).
//
// There is one, made on first use and never released. Its view is made only when the palette is first shown; until
// then, whatever would reach the tree or the details does nothing.
#pragma once

#include "palette/ComparableXrefs.h"
#include "palette/reactors/KvDataLinkFileReactor.h"
#include "palette/reactors/KvDwgXrefEditorReactor.h"
#include "palette/reactors/KvRefEditReactor.h"
#include "palette/reactors/KvXRefDbReactor.h"

#include <korvel/ui/UiManager.h>
#include <korvel/ui/ViewController.h>

#include <QIcon>
#include <QTimer>

class KvOCGeneralTreeNodeItem;
class KvOCXRefDetailContainerController;
class KvOCXrefTreeNodeItem;
class KvOCXRefViewContainerController;

namespace Ui {
class XRefManagerView;
}

class KvOCXrefManagerController : public KvViewController,
                                  public KvOCUiHostReactor,
                                  public KVDockableViewControllerProtocol {
    Q_OBJECT

public:
    static KvOCXrefManagerController& instance();
    ~KvOCXrefManagerController() override;

    QIcon paletteImage();
    int paletteTabIndex() const;

    Handler handler() const override { return m_handler; }
    void setHandler(Handler handler) override { m_handler = std::move(handler); }
    bool isDocked() const override { return m_docked; }
    void setDocked(bool docked) override { m_docked = docked; }
    void toggleXrefDocking();

    void documentActivated(KvApDocument* document) override;
    void documentToBeDestroyed(KvApDocument* document) override;
    void pickfirstModified() override;

    // Everything but the docking button.
    void disableXrefMgr(bool disable);

    // These two reactors listen only while the view is on screen.
    void startRefEditReactor() { m_refeditReactor.Start(); }
    void stopRefEditReactor() { m_refeditReactor.Stop(); }
    void startDataLinkFileReactor() { m_dataLinkFileReactor.Start(); }
    void stopDataLinkFileReactor() { m_dataLinkFileReactor.Stop(); }

    // The tree. Rows last until the next rebuild.
    const std::vector<KvOCXrefTreeNodeItem*>& xrefValidTreeNodes() const;
    // Null when no row shows the object.
    KvOCXrefTreeNodeItem* firstRowOf(const KvDbObjectId& id) const;
    void updateNode(KvOCXrefTreeNodeItem* item);
    bool isNested(const KvOCGeneralTreeNodeItem* item) const;

    // The details pane. The item may be null.
    bool isDetailShown() const { return m_bShowDetail; }
    void showDetailFor(KvOCGeneralTreeNodeItem* item);
    void toggleDetailViewFor(KvOCGeneralTreeNodeItem* item);
    void selectNewPathFor(KvOCGeneralTreeNodeItem* item);

    // Rebuilds the tree now.
    void refresh();
    // Rebuilds it once the current event has been handled, however often this is asked meanwhile.
    void setNeedsRefresh(bool needed);

    // By the command's global name.
    void onCommandWillStart(const QString& name);
    void onCommandEnded(const QString& name);
    void onCommandCancelled(const QString& name);
    void onCommandFailed(const QString& name);

    // Force "FILEDIA" on, or off, for the length of the next command.
    void enableCmdWatchFileDiaAutoOn(bool enable) { m_cmdWatchFeatures.setFlag(kFileDiaAutoOn, enable); }
    void enableCmdWatchFileDiaAutoOff(bool enable) { m_cmdWatchFeatures.setFlag(kFileDiaAutoOff, enable); }

    bool xrefIsUnhandledComparable(const KvDbObjectId& id);
    ComparableXrefs& comparableXrefs() { return m_comparableXrefs; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum CmdWatchFeature : unsigned { kFileDiaAutoOn = 1, kFileDiaAutoOff = 2 };

    KvOCXrefManagerController();

    void appDeactivated();
    void mouseExited();
    void themeChanged();
    void updateDockingButton();
    void followRefEditState();
    void collapseDetail();
    void uncollapseDetail();
    void resetSplitViewDividerPosition();
    void resetCmdWatch();

    // All null until the view is loaded.
    std::unique_ptr<Ui::XRefManagerView> m_ui;
    std::unique_ptr<KvOCXRefViewContainerController> m_xrefContainerController;
    std::unique_ptr<KvOCXRefDetailContainerController> m_detailContainerController;

    QIcon m_paletteIcon;
    bool m_bShowDetail = false;
    bool m_hasAppeared = false;
    bool m_docked = false;
    Handler m_handler;
    const KvApDocument* m_docToShowXref = nullptr; // The host's; the one activated last.

    KvRefEditReactor m_refeditReactor;
    KvXRefDbReactor m_dbReactor;
    KvDataLinkFileReactor m_dataLinkFileReactor;
    KvDwgXrefEditorReactor m_dwgXrefReactor;
    ComparableXrefs m_comparableXrefs;

    QFlags<CmdWatchFeature> m_cmdWatchFeatures;
    short m_oldFileDia = 1;
    bool m_pendingRefersh = false;
    // A timer of the event loop, not a queued call: a host that keeps its window painted while it waits holds timers
    // back, so that no rebuild runs in the middle of a host's work.
    QTimer m_refreshTimer;
};

inline KvOCXrefManagerController& getXrefViewController()
{
    return KvOCXrefManagerController::instance();
}
