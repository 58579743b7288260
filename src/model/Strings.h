// Comparing, converting, loading and filling in texts.
#pragma once

#include <korvel/Resources.h>
#include <korvel/Text.h>

#include <string>
#include <vector>

namespace Util {

namespace StringOrder {
enum Enum : int { kOrdinal = 0, kCollating = 1 };
}

namespace StringCase {
enum Enum : int { kSensitive = 0, kInsensitive = 1 };
}

// Negative, 0 or positive, as `a` comes before, with or after `b`.
int Order(const std::wstring& a, const std::wstring& b, StringOrder::Enum order, StringCase::Enum letterCase);

inline bool EqualNoCase(const std::wstring& a, const std::wstring& b)
{
    return Order(a, b, StringOrder::kOrdinal, StringCase::kInsensitive) == 0;
}

// A null pointer gives the empty text. Narrow text is UTF-8.
std::wstring MakeWideString(const std::wstring& text);
std::wstring MakeWideString(const wchar_t* text);
std::wstring MakeWideString(const std::string& text);
std::wstring MakeWideString(const char* text);
std::string MakeNarrowString(const std::string& text);
std::string MakeNarrowString(const char* text);
// Wide text is not converted on this platform: the answer is empty.
std::string MakeNarrowString(const std::wstring& text);
std::string MakeNarrowString(const wchar_t* text);

// The module's numbered text, whole at any length; empty when it has none. The second form answers its length.
std::wstring LoadStrW(KvResourceHandle module, unsigned textId);
int LoadStrW(KvResourceHandle module, unsigned textId, std::wstring& text);
// The empty text on this platform.
std::wstring GetResDLLName(KvResourceHandle module, bool);

// Each makes `out` the format with its inserts ("%1", "%2!s!") filled.
void FormatMsgV(std::wstring& out, std::wstring_view format, std::initializer_list<KvFormatField> fields);
void FormatMsg1(std::wstring& out, std::wstring_view format, const KvFormatField& field);
void FormatMsg2(std::wstring& out, std::wstring_view format, const KvFormatField& first, const KvFormatField& second);

template <class... Fields>
void FormatMsg(std::wstring& out, std::wstring_view format, const Fields&... fields)
{
    FormatMsgV(out, format, {fields...});
}

// On this platform it only ends the text at an embedded NUL; blanks stay.
void Trim(std::wstring& text);

void Replace(std::wstring& text, wchar_t from, wchar_t to);
// Works from the end and never searches what it put in. Answers false only for an empty `from`.
bool Replace(std::wstring& text, const std::wstring& from, const std::wstring& to);

// The pieces between the separators, without the empty ones.
std::vector<std::wstring> Tokens(std::wstring_view text, wchar_t separator);

// 0 on this platform.
std::size_t findI(const std::wstring& text, const std::wstring& sought, std::size_t position);

// In bytes: the length without the terminator, the size with it.
std::size_t ByteLength(const std::string& text);
std::size_t ByteLength(const std::wstring& text);
std::size_t ByteSize(const std::string& text);
std::size_t ByteSize(const std::wstring& text);

} // namespace Util
