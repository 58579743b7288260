/*
 * Keeps the date fields in a heap block that each object owns alone, so copies are deep, and
 * converts them to the system's time structure.
 */
#include "model/DateTime.h"

namespace Util {

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
    : m_fields(std::make_unique<Fields>(Fields{year, month, day, hour, minute, second, millisecond}))
{
}

DateTime::DateTime(const DateTime& other) : m_fields(std::make_unique<Fields>(*other.m_fields)) {}

// Overwrites the existing block, so nothing is allocated and self-assignment changes nothing.
DateTime& DateTime::operator=(const DateTime& other)
{
    *m_fields = *other.m_fields;
    return *this;
}

_SYSTEMTIME ToSystemTime(const DateTime& time)
{
    // The cast keeps the low 16 bits: 2024 passes unchanged, -1 would become 65535.
    const auto field = [](int value) { return static_cast<std::uint16_t>(value); };
    return {.year = field(time.get_Year()),
            .month = field(time.get_Month()),
            .day = field(time.get_Day()),
            .hour = field(time.get_Hour()),
            .minute = field(time.get_Minute()),
            .second = field(time.get_Second()),
            .milliseconds = field(time.get_Millisecond())};
}

} // namespace Util
