// The options pane of the attach dialog, and that dialog's delegate. It takes the chosen files in, lists them with
// the drawing's references, and writes the person's choices into the request. It lives for one run of the dialog.
//
// The intake of files is in KvOCXrefViewControllerIntake.cpp, the widgets in KvOCXrefViewControllerView.cpp.
#pragma once

#include "attach/BlockNames.h"
#include "attach/KvOCDwgXrefItem.h"
#include "attach/KvXrefDialogData.h"

#include <korvel/ui/ViewController.h>

#include <map>

namespace Ui {
class xrefView;
}

class KvOCXrefViewController : public KvViewController, public KvOCAttachDelegate {
    Q_OBJECT
    Q_PROPERTY(QString blockName MEMBER m_blockName WRITE setBlockName NOTIFY changed)
    Q_PROPERTY(bool specifyLocationOnScreen MEMBER m_specifyLocationOnScreen NOTIFY changed)
    Q_PROPERTY(bool specifyScaleOnScreen MEMBER m_specifyScaleOnScreen NOTIFY changed)
    Q_PROPERTY(bool specifyRotationOnScreen MEMBER m_specifyRotationOnScreen NOTIFY changed)
    Q_PROPERTY(double scaleX MEMBER m_scaleX WRITE setScaleX NOTIFY changed)
    Q_PROPERTY(double scaleY MEMBER m_scaleY NOTIFY changed)
    Q_PROPERTY(double scaleZ MEMBER m_scaleZ NOTIFY changed)
    Q_PROPERTY(bool uniformScale MEMBER m_uniformScale WRITE setUniformScale NOTIFY changed)
    Q_PROPERTY(double insertPointX MEMBER m_insertPointX NOTIFY changed)
    Q_PROPERTY(double insertPointY MEMBER m_insertPointY NOTIFY changed)
    Q_PROPERTY(double insertPointZ MEMBER m_insertPointZ NOTIFY changed)
    Q_PROPERTY(double rotAngle MEMBER m_rotAngle NOTIFY changed)
    Q_PROPERTY(int pathType MEMBER m_pathType NOTIFY changed)
    Q_PROPERTY(bool allowPathType MEMBER m_allowPathType NOTIFY changed)
    Q_PROPERTY(int refType MEMBER m_refType NOTIFY changed)
    Q_PROPERTY(QString blockUnit MEMBER m_blockUnit NOTIFY changed)
    Q_PROPERTY(QString blockFactor MEMBER m_blockFactor NOTIFY changed)
    Q_PROPERTY(bool useGeoData MEMBER m_bUseGeoLocation NOTIFY changed)
    Q_PROPERTY(QString pathSaved MEMBER m_pathSaved NOTIFY changed)
    Q_PROPERTY(QString pathFound MEMBER m_pathFound NOTIFY changed)

public:
    enum PathType : int { kNoPath = 0, kRelativePath = 1, kFullPath = 2 };
    enum ReferenceType : int { kAttachment = 0, kOverlay = 1 };
    using Item = std::shared_ptr<KvOCDwgXrefItem>;
    using Text = KvXrefDialogData::Text;

    explicit KvOCXrefViewController(KvXrefDialogData& coreData);
    ~KvOCXrefViewController() override;

    static QString GetResourceString(const QString& key);

    const KvOCXrefItems& xrefItems() const { return m_xrefItems; }
    // The entry shown; null while there is none.
    const Item& selectedXrefItem() const { return m_selectedXrefItem; }
    KvOCAttachController* parentWindowController() const { return mpParentWindowController; }
    void setParentWindowController(KvOCAttachController* dialog) { mpParentWindowController = dialog; }

    // The name under which the entry shown is attached; empty stands for the entry's own.
    void setBlockName(const QString& name);
    void setScaleX(double scale);
    void setUniformScale(bool uniform);

    bool hasMultipleXrefs() const;
    // Writes the request, and keeps the choices for the next dialog.
    void applyChanges();
    // Forgets the several files.
    void initMultiAttachData();

    void xrefItemSelectionDidChange(const KvOCXrefItems& selected) override;
    KvOCXrefItems newFilesWillBeAdded(const QStringList& paths, const KvOCXrefItems& existing) override;
    void onSelchangePathTypecombo();

signals:
    // One notice for all properties: the view is small enough to be read again whole.
    void changed();

private:
    void doInit();
    void saveDefaultValues() const;

    // Showing an entry.
    static Item xrefItemWithPath(const Text& path, const Text& blockName);
    void fillXrefItemInfo(const Item& item);
    void generateDetailedInfo(KvOCDwgXrefItem& item) const;
    void showDetailsAgain();
    void processPathTypeForXref(Text& path);
    bool makeRelative(Text& path) const;
    static int xRefInsUnits(const Text& path, bool& annotative);

    // The intake.
    void initXrefItemArray();
    void initializeForSingleFile();
    bool checkXrefPathName(bool& single, Text& path);
    void handleMultiOrSingleXrefPath(bool single, const Text& path);
    void incomingFile(const Text& path);
    void incomingFiles();
    void keepOneOfSeveral(const Text& path, const Text& name);
    void listFirst(const Item& item);
    void prepareXrefName(const Text& path, Text& xrefName);
    Text numberedName(unsigned& counter, const wchar_t* prefix) const;
    bool updateGeoDataInformation(const Text& path);
    void offerGeoDataOf(const Text& path);

    // The view.
    QWidget* loadView() override;
    void bindProperties(QWidget& view);
    void updateView();

    KvXrefDialogData& mpCoreData; // Outlives the controller.
    QPointer<KvOCAttachController> mpParentWindowController;
    KvOCXrefItems m_xrefItems;
    Item m_selectedXrefItem;

    std::unique_ptr<Ui::xrefView> m_outlets; // The widgets are the view's.
    std::vector<std::function<void()>> m_fieldUpdates;

    // The names given to the several files, and how far each has been numbered for namesakes.
    struct NameInRun {
        std::size_t fileIndex = 0;
        unsigned lastNumber = 0;
    };
    std::map<Text, NameInRun, CollatesBefore> m_namesInRun;

    bool m_bSourceHasGeoData = false; // The current drawing.
    bool m_bTargetHasGeoData = false; // The current drawing and every file to attach.
    bool m_bNewXref = false;
    bool m_bUseGeoLocation = false;
    bool m_bAllowRelativeMultiple = false;
    bool m_urlAmongFiles = false;
    unsigned m_nLastXIndex = 0;
    int m_xrefInsUnits = 0;
    double m_unitConversionFactor = 1;

    QString m_blockName;
    bool m_specifyLocationOnScreen = false;
    bool m_specifyScaleOnScreen = false;
    bool m_specifyRotationOnScreen = false;
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_scaleZ = 1;
    bool m_uniformScale = false;
    double m_insertPointX = 0;
    double m_insertPointY = 0;
    double m_insertPointZ = 0;
    double m_rotAngle = 0;
    int m_pathType = kRelativePath;
    bool m_allowPathType = true;
    int m_refType = kAttachment;
    QString m_blockUnit;
    QString m_blockFactor;
    QString m_pathSaved;
    QString m_pathFound;
};
