// The base of everything that shows a view in the host: it owns one widget, made on first use.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class KvViewController : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // Deletes the view, wherever it has been put.
    ~KvViewController() override;

    // Whoever shows the view may become its parent, and takes it out again before going away.
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }

protected:
    // Answers a new widget.
    virtual QWidget* loadView() = 0;
    virtual void viewDidLoad() {}
    // Sent in turn, as the view comes on screen and leaves it.
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}

    // Watches the view. An override passes its events on to this one.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_view;
    bool m_onScreen = false;
};

// A controller whose view can move between a docked pane and a floating palette.
class KVDockableViewControllerProtocol {
public:
    // Moves the view to the other place.
    using Handler = std::function<void()>;

    virtual ~KVDockableViewControllerProtocol() = default;

    virtual Handler handler() const = 0;
    virtual void setHandler(Handler handler) = 0;
    virtual bool isDocked() const = 0;
    virtual void setDocked(bool docked) = 0;
};
