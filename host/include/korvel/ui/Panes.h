// Docked panes and floating palettes. The command "_korvpane _<identifier> _show" (or "_hide") works a pane.
#pragma once

#include <korvel/ui/ViewController.h>

#include <QMap>
#include <QString>

#include <memory>

struct KVPaneLayoutItem {
    QString paneIdentifier;
    int targetPane = 0;
    float order = 0;
    float tabOrder = 0;
    QString tabIdentifier;
    QString tabTitle;
    QString tabToolTip;
    QString tabIconName;
    int defaultLengthFactor = 0;
    // The controller stays its creator's. While it is docked, a dockable one has a handler that floats it.
    std::function<KvViewController*()> viewControllerCreator;
};

class KVPaneCreator {
public:
    virtual ~KVPaneCreator() = default;

    virtual QString paneIdentifier() const = 0;
    virtual KVPaneLayoutItem makePaneLayoutItem() const = 0;
};

// The window of a floating palette.
class KvPalette : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    // Tells the window that it closes for good.
    void setAppTerminate(bool terminating) { m_terminating = terminating; }
    bool isTerminating() const { return m_terminating; }

private:
    bool m_terminating = false;
};

// Owns a floating palette's window, made when it is first shown, and puts a controller's view in it.
class KvPaletteController : public QObject {
    Q_OBJECT

public:
    enum StyleMask : unsigned { kTitled = 1, kClosable = 2, kResizable = 8 };

    KvPaletteController(const QString& startupName, const QString& krxApp, const QString& showCommand, int location,
                        unsigned styleMask);
    ~KvPaletteController() override;

    void setPaletteHelpTag(const QString& tag);
    void setCollapses(bool collapses, int collapseHeight, int collapseStyle);
    void setPaneIdentifier(const QString& identifier);
    // The controller stays the caller's.
    void setViewController(KvViewController* controller);

    virtual void initPalette();
    bool paletteInitialized() const;
    virtual QIcon paletteImage() { return {}; }
    virtual int paletteTabIndex() const { return 0; }

    // Null until the window is loaded.
    KvPalette* thePalette() const;
    bool isVisible() const;
    // Takes the view from wherever it is.
    void showWindow();
    void close();
    void quitWillStart();
    // Gives the view back and destroys the window.
    void terminate();

protected:
    // Builds the window's contents: a layout, to which the view is then added.
    virtual void setUpWindow(KvPalette& window) = 0;
    virtual void windowDidLoad() {}

private:
    struct Private;
    std::unique_ptr<Private> d;
};

class KVPaneUndockHandler {
public:
    static KVPaneUndockHandler& sharedInstance();

    // The floating palette of each pane, in which the host shows it when it is undocked.
    QMap<QString, QPointer<KvPaletteController>>& openedPalettes() { return m_openedPalettes; }
    // Closes the pane's palette and shows it docked.
    void dock(const QString& paneIdentifier);

private:
    QMap<QString, QPointer<KvPaletteController>> m_openedPalettes;
};

class KVPaneRegistrar {
public:
    static KVPaneRegistrar& defaultRegistrar();

    // The creator stays the caller's and must outlive the host's window. Registering it again changes nothing.
    void registerPaneCreator(const KVPaneCreator* creator);
    KVPaneUndockHandler& undockHandler() const { return KVPaneUndockHandler::sharedInstance(); }
};
