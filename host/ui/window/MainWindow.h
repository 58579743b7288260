// The host's window. Making it starts the host, and destroying it quits the host without saving; there is one at a
// time.
#pragma once

#include "core/Frontend.h"

#include <korvel/Documents.h>

#include <QMainWindow>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QProgressBar;

namespace korvel {

class Balloon;
class Canvas;
class CheckProgress;
class CommandLine;
class DrawingTabs;

class MainWindow : public QMainWindow, public Frontend, private KvApDocManagerReactor {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // Runs what is queued, and then makes the host's idle check. It waits while a dialog is open.
    void goIdle();
    // Does the work once the window has been painted, so that what takes long happens in a window that the person
    // sees; or after a while, if it is never shown.
    void whenPainted(std::function<void()> work);

    void print(const KvString& text) override;
    void promptChanged() override;
    void workQueued() override;
    void displayChanged() override;
    void zoomTo(const KvDbObjectIdArray& entities) override;
    int showMessage(const KvString& text, unsigned flags, const KvString& caption) override;
    int askTask(const KvString& title, const KvString& question, const KvString& content) override;
    KvDialogAnswer askToSave(const KvApDocument& document) override;
    std::vector<KvString> chooseFiles(const FileRequest& request) override;
    std::optional<std::vector<KvString>> askForAccess(const std::vector<KvString>& files) override;
    void showBalloon(const KvApInfoBalloonDialogParams& params) override;
    void showProgress(const KvString& label, int minimum, int maximum) override;
    void setProgress(int position) override;
    void hideProgress() override;
    bool openOnDesktop(const KvString& path) override;
    bool showPane(const KvString& identifier, bool show) override;
    void* mainWindow() override { return static_cast<QWidget*>(this); }

protected:
    virtual void idleCheckFailed(const std::string& problem);
    void closeEvent(QCloseEvent* event) override;

private:
    void documentCreated(KvApDocument*) override { displayChanged(); }
    void documentToBeDestroyed(KvApDocument* document) override;
    void documentActivated(KvApDocument*) override { displayChanged(); }
    void documentTitleUpdated(KvApDocument*) override { displayChanged(); }

    void buildMenus();
    void buildStatusBar();
    void showDocuments();
    // Cancels a command that is waiting for input, since the line would otherwise be its answer.
    void runCommand(const KvString& line);
    void escape();
    // Offers to save a modified drawing; false when the person wants to keep it open.
    bool mayClose(KvApDocument& document);
    void closeByHand(KvApDocument* document);

    // Children of this window.
    DrawingTabs* m_tabs;
    Canvas* m_canvas;
    CommandLine* m_commandLine;
    QLabel* m_progressLabel;
    QProgressBar* m_progress;
    QPointer<Balloon> m_balloon;
    std::unique_ptr<CheckProgress> m_checks;
    QList<QAction*> m_drawingActions; // Those that need an open drawing.

    QTimer m_idleTimer;
};

} // namespace korvel
