// The details of a drawing reference, and of the open drawing itself.
#pragma once

#include "palette/details/KvOCXRefDetailController.h"

class KvOCXRefDwgDetailController : public KvOCXRefDetailController {
    Q_OBJECT
    Q_PROPERTY(QString blockUnit READ blockUnit NOTIFY detailsChanged)
    Q_PROPERTY(QString unitFactor READ unitFactor NOTIFY detailsChanged)

public:
    using KvOCXRefDetailController::KvOCXRefDetailController;

    QString type() const override;
    QString savedPath() const override;
    QPixmap preview() const override;
    bool isNameEditable() const override;
    QString blockUnit() const;
    QString unitFactor() const;

protected:
    QWidget* loadView() override;
    void rename(const std::wstring& oldName, const std::wstring& newName) override;
    bool performSetSavedPath(const QString& foundPath, const QString& pathToSave) override;
    QString selectFileFromDialog() override;

private:
    bool showsOpenDrawing() const;
    // Nothing when there is no block to read.
    std::optional<int> blockInsertUnits() const;
};
