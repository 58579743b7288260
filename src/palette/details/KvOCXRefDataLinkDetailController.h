// The details of a data link.
#pragma once

#include "palette/details/KvOCXRefOtherFileDetailController.h"

// Supplies what differs for a data link: its type text, stored path, renaming and file chooser.
class KvOCXRefDataLinkDetailController : public KvOCXRefOtherFileDetailController {
    Q_OBJECT

public:
    using KvOCXRefOtherFileDetailController::KvOCXRefOtherFileDetailController;

    QString type() const override;
    QString savedPath() const override;

protected:
    QWidget* loadView() override;
    void rename(const std::wstring& oldName, const std::wstring& newName) override;
    bool performSetSavedPath(const QString& foundPath, const QString& pathToSave) override;
    QString selectFileFromDialog() override;
    // Lets setSavedPath() go on to performSetSavedPath(), and the browse button show while the
    // path is editable.
    bool canStorePath() const override { return true; }
};
