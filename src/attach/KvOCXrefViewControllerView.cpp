// The options view's widgets, and how they follow the controller's properties.
#include "attach/KvOCXrefViewController.h"

#include "hostdb/Guarded.h"
#include "operations/LocalStrings.h"

#include <QMetaProperty>

#include "ui_xrefView.h"

KvOCXrefViewController::KvOCXrefViewController(KvXrefDialogData& coreData)
    : mpCoreData(coreData), m_outlets(std::make_unique<Ui::xrefView>())
{
    doInit();
}

KvOCXrefViewController::~KvOCXrefViewController()
{
    // A field that loses the focus as it goes may still report an edit.
    if (isViewLoaded())
        for (const QWidget* field : view()->findChildren<QWidget*>())
            field->disconnect(this);
}

QWidget* KvOCXrefViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    m_outlets->setupUi(view.get());
    bindProperties(*view);
    connect(m_outlets->pathType, &QComboBox::currentIndexChanged, this,
            [this] { Util::Guarded([this] { onSelchangePathTypecombo(); }); });
    connect(this, &KvOCXrefViewController::changed, view.get(), [this] { updateView(); });
    updateView();
    return view.release();
}

// A widget shows and edits the property whose name it bears.
void KvOCXrefViewController::bindProperties(QWidget& view)
{
    m_fieldUpdates.clear();
    const auto bind = [&]<class Field, class Value>(void (Field::*edited)(Value), const char* shownAs) {
        for (Field* field : view.findChildren<Field*>()) {
            const int index = metaObject()->indexOfProperty(qPrintable(field->objectName()));
            if (index < 0)
                continue;
            const QMetaProperty property = metaObject()->property(index);
            connect(field, edited, this,
                    [=, this](Value value) { Util::Guarded([&] { property.write(this, value); }); });
            m_fieldUpdates.emplace_back([=, this] {
                // Setting what a field already holds would rewrite the text being typed.
                const QSignalBlocker notAnEdit(field);
                if (const QVariant value = property.read(this); field->property(shownAs) != value)
                    field->setProperty(shownAs, value);
            });
        }
    };
    bind(&QAbstractButton::toggled, "checked");
    bind(&QComboBox::currentIndexChanged, "currentIndex");
    bind(&QDoubleSpinBox::valueChanged, "value");
    bind(&QLineEdit::textChanged, "text");
}

void KvOCXrefViewController::updateView()
{
    for (const auto& update : m_fieldUpdates)
        update();

    const Ui::xrefView& ui = *m_outlets;
    const bool oneFile = !hasMultipleXrefs();
    ui.blockName->setEnabled(oneFile);
    ui.blockName->setPlaceholderText(m_selectedXrefItem ? m_selectedXrefItem->blockName : QString());
    ui.pathType->setEnabled(m_allowPathType && !m_urlAmongFiles);
    ui.useGeoData->setEnabled(m_bTargetHasGeoData);
    for (QWidget* onScreen : {ui.specifyLocationOnScreen, ui.specifyScaleOnScreen, ui.specifyRotationOnScreen})
        onScreen->setEnabled(oneFile);
    // A value that is to be given in the drawing cannot be typed here as well.
    for (QWidget* point : {ui.insertPointX, ui.insertPointY, ui.insertPointZ})
        point->setEnabled(!m_specifyLocationOnScreen);
    ui.uniformScale->setEnabled(!m_specifyScaleOnScreen);
    ui.scaleX->setEnabled(!m_specifyScaleOnScreen);
    for (QWidget* followsX : {ui.scaleY, ui.scaleZ})
        followsX->setEnabled(!m_specifyScaleOnScreen && !m_uniformScale);
    ui.rotAngle->setEnabled(!m_specifyRotationOnScreen);
    ui.placement->setEnabled(!m_bUseGeoLocation);
}
