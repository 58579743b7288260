/*
 * Checks typed text before a field of the details panel takes it. getObjectValue() asks the
 * subclass's objection(): nullopt accepts the text and makes it the field's value, while a string,
 * even an empty one, refuses it and becomes the description if the caller wants one.
 */
#include "palette/details/Formatters.h"

#include "hostdb/DatabaseUtil.h"
#include "hostdb/Guarded.h"
#include "operations/LocalStrings.h"
#include "palette/details/DetailTexts.h"
#include "palette/details/KvOCXRefDetailController.h"

QString PlainTextFormatter::stringForObjectValue(const QVariant& object) const
{
    // A value that is not a string is shown as no text.
    return object.typeId() == QMetaType::QString ? object.toString() : QString();
}

bool PlainTextFormatter::getObjectValue(QVariant& object, const QString& text, QString* description) const
{
    // A text that could not be checked is refused.
    const std::optional<QString> reason = Util::Guarded([&] { return objection(text); }, QString());
    if (!reason)
        object = text;
    else if (description)
        *description = *reason;
    return !reason;
}

std::optional<QString> KvOCXrefNameFormatter::objection(const QString& text) const
{
    if (FvxUtil::ValidateSymbolNames(text.toStdWString()))
        return std::nullopt;
    return GetLocalString("IDS_INVALID_NAME_UNSUPPORTED_CHARACTER");
}

std::optional<QString> KvOCXrefPathFormatter::objection(const QString& text) const
{
    switch (m_detailController.checkSavePath(text)) {
    case SavePathCheck::kAccepted:
        return std::nullopt;
    case SavePathCheck::kBadPath:
        return numberedText(TextId::kPathOfWrongType);
    case SavePathCheck::kOwnDrawing:
        return numberedText(TextId::kPathIsOwnDrawing);
    case SavePathCheck::kNotFound:
        return numberedText(TextId::kPathNotFound);
    }
    // Reached only by a result that is none of the cases above; the text is refused without a
    // reason.
    return QString();
}
