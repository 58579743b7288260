// The details of a PDF underlay.
#pragma once

#include "palette/details/KvOCXRefOtherFileDetailController.h"

// Inherits type, saved path and rename from the general underlay panel, and turns canStorePath
// back on because it supplies both the chooser and the storing.
class KvOCXRefPdfDetailController : public KvOCXRefOtherFileDetailController {
    Q_OBJECT

public:
    using KvOCXRefOtherFileDetailController::KvOCXRefOtherFileDetailController;

    QPixmap preview() const override;

protected:
    QWidget* loadView() override;
    bool performSetSavedPath(const QString& foundPath, const QString& pathToSave) override;
    QString selectFileFromDialog() override;
    bool canStorePath() const override { return true; }
};
