/*
 * Names drawing units, converts between them and writes numbers as text. The unit functions share
 * one table of lengths in metres, so a factor is the quotient of two entries.
 */
#include <korvel/Units.h>

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

namespace {

struct Unit {
    const wchar_t* name;
    long double metres; // Wider than a factor, so that a foot comes to exactly twelve inches.
};

// The index is the unit's number, so entries must keep their places.
constexpr Unit kUnits[] = {
    {L"Unitless", 0},
    {L"Inches", 0.0254L},
    {L"Feet", 0.3048L},
    {L"Miles", 1609.344L},
    {L"Millimetres", 1e-3L},
    {L"Centimetres", 1e-2L},
    {L"Metres", 1},
    {L"Kilometres", 1e3L},
    {L"Microinches", 2.54e-8L},
    {L"Mils", 2.54e-5L},
    {L"Yards", 0.9144L},
    {L"Angstroms", 1e-10L},
    {L"Nanometres", 1e-9L},
    {L"Microns", 1e-6L},
    {L"Decimetres", 0.1L},
    {L"Decametres", 10},
    {L"Hectometres", 100},
    {L"Gigametres", 1e9L},
    {L"Astronomical units", 149597870700.0L},
    {L"Light years", 9460730472580800.0L},
    {L"Parsecs", 30856775814913673.0L},
};

// Leaves out 0, the unitless entry, whose length of 0 would otherwise become a divisor.
bool isUnit(int units)
{
    return units > 0 && units < std::ssize(kUnits);
}

QString numberText(double value, KvUnitMode mode, int precision)
{
    constexpr int kSignificantDigits = 10;
    if (precision < 0) {
        // A negative precision asks for the shortest text. Rounding to ten significant digits
        // first removes binary noise: 0.1 + 0.2 gives "0.3", not "0.30000000000000004".
        value = QString::number(value, 'e', kSignificantDigits - 1).toDouble();
        precision = QLocale::FloatingPointShortest;
    }
    return QString::number(value, mode == kScientificMode ? 'E' : 'f', precision);
}

} // namespace

KvString kvedGetUnitsValueString(int units)
{
    return kUnits[isUnit(units) ? units : 0].name;
}

Korv::ErrorStatus kvdbGetUnitsConversion(int from, int to, double& factor)
{
    if (!isUnit(from) || !isUnit(to))
        return Korv::kInvalidInput;
    // From feet (2) to inches (1) this is 0.3048 / 0.0254 = 12.
    factor = static_cast<double>(kUnits[from].metres / kUnits[to].metres);
    return Korv::kOk;
}

int kvdbRToS(double value, KvUnitMode mode, int precision, wchar_t* buffer, std::size_t size)
{
    if (!buffer || !std::isfinite(value))
        return Korv::kResultError;
    const KvString text = numberText(value, mode, precision).toStdWString();
    // The terminator needs room too, so text that exactly fills the buffer is refused.
    if (text.size() >= size)
        return Korv::kResultError;
    *std::ranges::copy(text, buffer).out = L'\0';
    return Korv::kResultNormal;
}
