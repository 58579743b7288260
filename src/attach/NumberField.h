// A field for a coordinate, a scale or an angle. It rounds nothing, and shows no more digits than the number has.
#pragma once

#include <QDoubleSpinBox>

class NumberField : public QDoubleSpinBox {
public:
    explicit NumberField(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
};
