// The host's modal attach dialog: what may be attached, a preview and details of the entry selected, and beside them
// the options view of the module that shows it. It lives for one run.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPointer>

#include <memory>
#include <vector>

class QDialogButtonBox;
class QLabel;
class QListWidget;
class QTreeWidget;
class QVBoxLayout;

// One entry of the dialog's list.
class KvOCXrefItem {
public:
    struct Detail {
        QString name;
        QString value;
        QString groupName;
    };

    virtual ~KvOCXrefItem() = default;

    // Asked for when the entry is shown, so that a long list holds no pictures. May be null.
    virtual QPixmap image() const = 0;

    void addDetailsEntryWithName(const QString& entryName, const QString& value, const QString& groupName)
    {
        detailsTreeNodes.push_back({entryName, value, groupName});
    }

    QString name;
    std::vector<Detail> detailsTreeNodes;
};

using KvOCXrefItems = std::vector<std::shared_ptr<KvOCXrefItem>>;

class KvOCAttachDelegate {
public:
    virtual ~KvOCAttachDelegate() = default;

    // Sent before the dialog reads the entries' details.
    virtual void xrefItemSelectionDidChange(const KvOCXrefItems& selected) = 0;
    // The person chose further files. Answers their entries, which go to the top of the list.
    virtual KvOCXrefItems newFilesWillBeAdded(const QStringList& paths, const KvOCXrefItems& existing) = 0;
};

class KvOCAttachController : public QDialog {
    Q_OBJECT

public:
    enum FileType : int { kDrawingFiles = 5 };

    // With none selected, the list starts at its first entry.
    KvOCAttachController(KvOCXrefItems items, const KvOCXrefItems& selectedItems, FileType fileType);
    ~KvOCAttachController() override;

    // Both stay the caller's.
    void setOptionView(QWidget* view);
    void setAttachDelegate(KvOCAttachDelegate* delegate) { m_delegate = delegate; }

    void setCanAddFiles(bool canAdd);
    // Shows the selected entry's details again, after they have changed.
    void reloadDetails();

    // Answers kAnswerOk or kAnswerCancel.
    int showModalWindow();

private:
    void layOut();
    std::shared_ptr<KvOCXrefItem> selectedItem() const;
    void selectionChanged();
    void showPreview();
    void addFile();

    KvOCXrefItems m_items; // One for each row of the list.
    KvOCAttachDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_optionView;

    // Children of the dialog.
    QListWidget* m_list;
    QPushButton* m_addButton;
    QLabel* m_preview;
    QTreeWidget* m_details;
    QVBoxLayout* m_optionArea;
    QDialogButtonBox* m_buttons;
};
