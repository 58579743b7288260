/*
 * Keeps a number as it was typed: the precision is set too high for the spin box to round visibly,
 * the text is the shortest that reads back as the same value, and writing, reading and checking
 * share one locale.
 */
#include "attach/NumberField.h"

#include <QDoubleValidator>

#include <cmath>
#include <limits>

namespace {

constexpr double kLargestValue = 1e100;
// 308 + 15 = 323 decimals.
constexpr int kAllDecimals = std::numeric_limits<double>::max_exponent10 + std::numeric_limits<double>::digits10;

} // namespace

NumberField::NumberField(QWidget* parent) : QDoubleSpinBox(parent)
{
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    setLocale(numbers);
    setDecimals(kAllDecimals);
    setRange(-kLargestValue, kLargestValue);
    setButtonSymbols(NoButtons);
}

QSize NumberField::sizeHint() const
{
    // Room for a survey coordinate.
    return {fontMetrics().horizontalAdvance("-00000000.000"), QDoubleSpinBox::sizeHint().height()};
}

QString NumberField::textFromValue(double value) const
{
    constexpr double kSmallestPlain = 1e-6;
    constexpr double kLargestPlain = 1e15;
    // 0.5 and 250000 are shown plainly, 1e-7 and 1e15 with an exponent. Zero needs its own test,
    // being below the smallest plain value.
    const bool plain = value == 0 || (std::abs(value) >= kSmallestPlain && std::abs(value) < kLargestPlain);
    return locale().toString(value, plain ? 'f' : 'e', QLocale::FloatingPointShortest);
}

double NumberField::valueFromText(const QString& text) const
{
    return locale().toDouble(text);
}

QValidator::State NumberField::validate(QString& text, int& position) const
{
    // This validator accepts exponents by default, so what textFromValue() writes can also be
    // typed.
    QDoubleValidator validator(minimum(), maximum(), decimals());
    validator.setLocale(locale());
    return validator.validate(text, position);
}
