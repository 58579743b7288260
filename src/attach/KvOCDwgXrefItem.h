// An entry of the attach dialog's list: a chosen file, a reference that the drawing has, or the summary of several
// files. The dialog and the options view share it for one run.
#pragma once

#include <korvel/ui/AttachController.h>
#include <korvel/ui/Conversions.h>

class KvOCDwgXrefItem : public KvOCXrefItem {
public:
    bool isSummary() const { return blockPath.isEmpty(); }

    QPixmap image() const override
    {
        constexpr int kWidth = 400;
        constexpr int kHeight = 300;
        return getImageFromDwgFileWithQuickLook(blockPath.toStdWString(), kWidth, kHeight);
    }

    QString blockName;
    QString blockPath;
};
