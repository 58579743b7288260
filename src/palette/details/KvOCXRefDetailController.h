// What the five details panels share. A panel shows the container's current row: each field of its layout is named
// after the property that it shows, and every text is worked out afresh from the record, the drawing and the disk.
// Without a record all texts are null. Panels live as long as the container, and serve every row of their kind.
#pragma once

#include "palette/details/SavePathCheck.h"

#include <korvel/ObjectId.h>
#include <korvel/ui/ViewController.h>
#include <korvel/ui/Workspace.h>

#include <QPixmap>

class KvOCGeneralTreeNodeItem;
class KvOCUiTextField;
class KvOCXRefDetailContainerController;
class PreviewWell;
class ReferenceForm;

class KvOCXRefDetailController : public KvViewController {
    Q_OBJECT
    Q_PROPERTY(QString referenceName READ referenceName WRITE setReferenceName NOTIFY detailsChanged)
    Q_PROPERTY(QString status READ status NOTIFY detailsChanged)
    Q_PROPERTY(QString size READ size NOTIFY detailsChanged)
    Q_PROPERTY(QString type READ type NOTIFY detailsChanged)
    Q_PROPERTY(QString date READ date NOTIFY detailsChanged)
    Q_PROPERTY(QString savedPath READ savedPath WRITE setSavedPath NOTIFY detailsChanged)
    Q_PROPERTY(QString foundAt READ foundAt NOTIFY detailsChanged)
    Q_PROPERTY(QString pendingRaltivePath READ pendingRaltivePath NOTIFY detailsChanged)
    Q_PROPERTY(QPixmap preview READ preview NOTIFY detailsChanged)
    Q_PROPERTY(bool isNameEditable READ isNameEditable NOTIFY detailsChanged)
    Q_PROPERTY(bool isSavedPathEditable READ isSavedPathEditable NOTIFY detailsChanged)
    Q_PROPERTY(bool isShowPendingRaltivePath READ isShowPendingRaltivePath NOTIFY detailsChanged)

public:
    explicit KvOCXRefDetailController(KvOCXRefDetailContainerController& container) : m_container(container) {}

    // Makes every field read its property again.
    virtual void updateDetails() { emit detailsChanged(); }
    // Drops what was typed and not yet committed.
    void abortEditing();

    // The shown row's record, or null. Any refresh may release it, so copy what is needed afterwards.
    Attachment::FileData* fileData() const;

    QString referenceName() const;
    QString status() const;
    QString size() const;
    QString date() const;
    QString foundAt() const;
    virtual QString type() const = 0;
    virtual QString savedPath() const = 0;
    virtual QPixmap preview() const { return {}; }
    virtual bool isNameEditable() const;
    bool isSavedPathEditable() const { return isNameEditable(); }
    // Whether the path is to become relative once the drawing has a name.
    bool isShowPendingRaltivePath() const;
    QString pendingRaltivePath() const;

    // Renames the reference. The empty name changes nothing.
    void setReferenceName(const QString& name);
    // Points the reference at another file; if it was missing, offers to repair the other missing ones likewise.
    // The null string changes nothing.
    void setSavedPath(const QString& typed);
    // The same with a file that the person chooses; a path that cannot be edited gets no chooser.
    void selectFileAsSavedPath();
    SavePathCheck checkSavePath(const QString& path) const;

signals:
    void detailsChanged();

protected:
    // For loadView: a new widget with that layout.
    template <class Layout>
    static QWidget* viewWith()
    {
        auto* view = new QWidget;
        Layout().setupUi(view);
        return view;
    }

    void viewDidLoad() override;

    // Of the record; null without one.
    KvDbObjectId objectId() const;
    const KvOCGeneralTreeNodeItem* currentRow() const;
    KvOCXRefDetailContainerController& container() const { return m_container; }
    // For a rename that the host has made.
    void setDisplayName(const std::wstring& name);

    // These three are called only while there is a record.
    virtual void rename(const std::wstring& oldName, const std::wstring& newName) = 0;
    // False when the path was not stored, or its file could not be loaded.
    virtual bool performSetSavedPath(const QString& /*foundPath*/, const QString& /*pathToSave*/) { return false; }
    // Null when the person cancels.
    virtual QString selectFileFromDialog() { return {}; }

    // False for a kind that has neither a chooser nor a way to store a path.
    virtual bool canStorePath() const { return true; }

private:
    void alignCaptions();
    void readProperties();
    std::optional<KvFileManager::Attributes> fileAttributes() const;

    KvOCXRefDetailContainerController& m_container; // Owns this panel.
    // These belong to the view.
    QList<KvOCUiTextField*> m_fields;
    ReferenceForm* m_form = nullptr;
    PreviewWell* m_previewWell = nullptr; // Null for a kind without previews.
};
