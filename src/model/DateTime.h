// A calendar date and time of day, as a value.
#pragma once

#include <korvel/Files.h>

#include <memory>
#include <string>

namespace Util {

class DateTime {
public:
    DateTime() : DateTime(0, 0, 0) {}
    DateTime(int year, int month, int day) : DateTime(year, month, day, 0, 0, 0) {}
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);
    DateTime(const DateTime& other);
    DateTime& operator=(const DateTime& other);
    ~DateTime() = default;

    int get_Year() const { return m_fields->year; }
    int get_Month() const { return m_fields->month; }
    int get_Day() const { return m_fields->day; }
    int get_Hour() const { return m_fields->hour; }
    int get_Minute() const { return m_fields->minute; }
    int get_Second() const { return m_fields->second; }
    int get_Millisecond() const { return m_fields->millisecond; }

    // On this platform these answer all zeros, or the empty text.
    static DateTime get_Now() { return {}; }
    static DateTime Parse(const std::wstring& /*text*/, const std::wstring& /*format*/) { return {}; }
    DateTime ToUniversalTime() const { return {}; }
    std::wstring ToString(const std::wstring& /*format*/) const { return {}; }

private:
    struct Fields {
        std::int32_t year, month, day, hour, minute, second, millisecond;
    };

    std::unique_ptr<Fields> m_fields; // Never null.
};

// The day of the week is left 0.
_SYSTEMTIME ToSystemTime(const DateTime& time);

} // namespace Util
