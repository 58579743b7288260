// The details of a DWF or DGN underlay, whose path cannot be changed from here. The PDF and data-link panels build on
// it.
#pragma once

#include "palette/details/KvOCXRefDetailController.h"

class KvOCXRefOtherFileDetailController : public KvOCXRefDetailController {
    Q_OBJECT

public:
    using KvOCXRefDetailController::KvOCXRefDetailController;

    QString type() const override;
    QString savedPath() const override;
    // Of the dictionary that holds the definitions of the record's kind; empty for what is no underlay.
    std::wstring getDictionaryKey() const;

protected:
    QWidget* loadView() override;
    void rename(const std::wstring& oldName, const std::wstring& newName) override;
    bool canStorePath() const override { return false; }
};
