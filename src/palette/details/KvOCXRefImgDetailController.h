// The details of a raster image.
#pragma once

#include "hostdb/ImageInfoFormat.h"
#include "palette/details/KvOCXRefDetailController.h"

#include <korvel/ui/Conversions.h>

// Shows a raster image, with two sources for its fields. The colour, pixel, resolution and size
// texts come from m_facts, so they are only as fresh as the last updateDetails; type, path,
// preview and editability are worked out on each call. updateDetails therefore has to fill the
// facts before the base class emits detailsChanged, which makes the fields read them. A name can
// be edited only if the image definition can be edited too.
class KvOCXRefImgDetailController : public KvOCXRefDetailController {
    Q_OBJECT
    Q_PROPERTY(QString colorSystem READ colorSystem NOTIFY detailsChanged)
    Q_PROPERTY(QString colorDepth READ colorDepth NOTIFY detailsChanged)
    Q_PROPERTY(QString pixelWidth READ pixelWidth NOTIFY detailsChanged)
    Q_PROPERTY(QString pixelHeight READ pixelHeight NOTIFY detailsChanged)
    Q_PROPERTY(QString resolution READ resolution NOTIFY detailsChanged)
    Q_PROPERTY(QString defaultSize READ defaultSize NOTIFY detailsChanged)
    Q_PROPERTY(bool isEditable READ isEditable NOTIFY detailsChanged)

public:
    using KvOCXRefDetailController::KvOCXRefDetailController;

    void updateDetails() override;

    QString type() const override;
    QString savedPath() const override;
    QPixmap preview() const override;
    bool isNameEditable() const override;
    bool isEditable() const;

    QString colorSystem() const { return wcharToNSString(m_facts.colorSystemText()); }
    QString colorDepth() const { return wcharToNSString(m_facts.colorDepthText()); }
    QString pixelWidth() const { return wcharToNSString(m_facts.pixelWidthText()); }
    QString pixelHeight() const { return wcharToNSString(m_facts.pixelHeightText()); }
    QString resolution() const { return wcharToNSString(m_facts.resolutionText()); }
    QString defaultSize() const { return wcharToNSString(m_facts.defaultSizeText()); }

protected:
    QWidget* loadView() override;
    void rename(const std::wstring& oldName, const std::wstring& newName) override;
    bool performSetSavedPath(const QString& foundPath, const QString& pathToSave) override;
    QString selectFileFromDialog() override;

private:
    // Expects facts that are already cleared: without a definition it returns at once, and the
    // previous row's values must not show through.
    void readFacts();

    ImageInfoFormat m_facts; // One snapshot serves all six fields; each updateDetails takes a new one.
};
