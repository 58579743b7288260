// A field of plain text that can always be selected and may be edited. Long texts wrap, and the field grows to hold
// them. An edit ends on Return or when the focus moves on; Escape drops it.
#pragma once

#include <QTextEdit>

#include <memory>

class QLabel;

// Checks a field's text when an edit ends.
class KvFormatter {
public:
    virtual ~KvFormatter() = default;

    // What the field shows for a value.
    virtual QString stringForObjectValue(const QVariant& object) const = 0;
    // A refusal leaves `object` alone, and says why when there is a `description` to fill.
    virtual bool getObjectValue(QVariant& object, const QString& text, QString* description) const = 0;
};

class KvOCUiTextField : public QTextEdit {
    Q_OBJECT

public:
    explicit KvOCUiTextField(QWidget* parent = nullptr);

    // Between the field's edge and its text.
    static constexpr int kTextMargin = 3;

    // What the field shows, typed or not.
    QString text() const;
    // Replaces the value, and drops an edit that has not ended.
    void setText(const QString& text);
    // Whether the person has changed the text since it was set.
    bool isEdited() const;
    // Ends the edit as Return does, and as Escape does.
    void commitEditing();
    void abortEditing();

    void setFormatter(std::unique_ptr<KvFormatter> formatter) { m_formatter = std::move(formatter); }
    // The formatter's message now shown below the text; empty when there is none.
    QString refusal() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The person ended an edit, and the formatter accepted it.
    void committed(const QString& value);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setRefusal(const QString& message);
    void updateLook();
    void fitHeight();
    void showValue();

    QString m_value;
    std::unique_ptr<KvFormatter> m_formatter;
    QLabel* m_refusal; // A child of this widget.
};
