// The checks on the two fields of a details panel that can be edited. Each belongs to its field.
#pragma once

#include <korvel/ui/TextField.h>

class KvOCXRefDetailController;

// For a field whose value is its text.
class PlainTextFormatter : public KvFormatter {
public:
    QString stringForObjectValue(const QVariant& object) const override;
    bool getObjectValue(QVariant& object, const QString& text, QString* description) const override;

protected:
    // Why the text is refused; nothing when it is accepted.
    virtual std::optional<QString> objection(const QString& text) const = 0;
};

// Accepts what the host allows as a name.
class KvOCXrefNameFormatter : public PlainTextFormatter {
protected:
    std::optional<QString> objection(const QString& text) const override;
};

// Accepts what the panel's path check does.
class KvOCXrefPathFormatter : public PlainTextFormatter {
public:
    explicit KvOCXrefPathFormatter(const KvOCXRefDetailController& detailController)
        : m_detailController(detailController)
    {
    }

protected:
    std::optional<QString> objection(const QString& text) const override;

private:
    const KvOCXRefDetailController& m_detailController; // Owns the field.
};
