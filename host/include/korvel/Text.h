// The host's text type and text functions. None of them depends on the process's locale.
#pragma once

#include <korvel/Status.h>

#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

using KvString = std::wstring;

KvString kvutFromUtf8(std::string_view text);
std::string kvutToUtf8(std::wstring_view text);

wchar_t kvutToLower(wchar_t character);
wchar_t kvutToUpper(wchar_t character);

// Compare without regard to case: in code-point order, and in the order of a sorted list.
int ms_wcsicmp(const wchar_t* a, const wchar_t* b);
int _wcsicoll(const wchar_t* a, const wchar_t* b);

// Texts that the host allocates; the receiver frees them with kvutDelBuffer, which nulls the pointer.
Korv::ErrorStatus kvutNewString(const wchar_t* text, wchar_t*& copy);
void kvutDelBuffer(wchar_t*& text);

// One field of a formatted text. It knows its type, so a format that does not fit cannot misread it.
struct KvFormatField {
    template <std::integral T>
    KvFormatField(T number) : value(static_cast<long long>(number))
    {
    }
    KvFormatField(double number) : value(number) {}
    KvFormatField(const wchar_t* text) : value(KvString(text ? text : L"")) {}
    KvFormatField(const KvString& text) : value(text) {}

    std::variant<long long, double, KvString> value;
};

// printf-style formatting. "%s" takes wide text, "%2$s" the second field; a missing field gives nothing.
KvString ms_vswprintf(std::wstring_view format, std::initializer_list<KvFormatField> fields);

// Fills numbered inserts: "%1", "%2", or with a type, "%1!s!". Text that a field puts in is not searched again.
KvString kvutFillInserts(std::wstring_view format, std::initializer_list<KvFormatField> fields);
