/*
 * Converts text between UTF-8 and wide characters, maps and compares case, and expands two kinds
 * of format string. Both formatters run on expandPercents(), which copies plain text and hands the
 * rest of the format to a callback after a single "%"; the callback must strip what it replaces
 * from the front. Values arrive as typed fields, so a number that names no field yields empty text
 * and reads nothing out of bounds.
 */
#include "core/Disk.h"

#include <QByteArray>

#include <algorithm>
#include <cwchar>

namespace {

constexpr wchar_t kFirstNonAscii = 0x80;

// The test against 0 matters where wchar_t is signed: a negative value would otherwise pass as
// ASCII.
bool isAscii(wchar_t character)
{
    return character >= 0 && character < kFirstNonAscii;
}

bool isDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

// Reads the number at the front of `text`; 0 when there is none.
std::size_t takeNumber(std::wstring_view& text)
{
    constexpr std::size_t kLargest = 999;
    std::size_t number = 0;
    // The cap is applied at each digit, so a long run cannot overflow and is still consumed whole:
    // "12345" goes 1, 12, 123, 999, 999.
    for (; !text.empty() && isDigit(text.front()); text.remove_prefix(1))
        number = std::min(number * 10 + (text.front() - L'0'), kLargest);
    return number;
}

bool takePrefix(std::wstring_view& text, wchar_t character)
{
    const bool present = text.starts_with(character);
    text.remove_prefix(present ? 1 : 0);
    return present;
}

// The type of the field decides first. Text ignores the conversion and the precision, a whole
// number heeds only "x", and a double uses "g" for whatever is not "f" or "e".
KvString fieldText(const KvFormatField& field, wchar_t conversion = L's', int precision = 6)
{
    if (const auto* text = std::get_if<KvString>(&field.value))
        return *text;
    if (const auto* number = std::get_if<long long>(&field.value))
        return QString::number(*number, conversion == L'x' ? 16 : 10).toStdWString();
    const char style = conversion == L'f' || conversion == L'e' ? static_cast<char>(conversion) : 'g';
    return QString::number(std::get<double>(field.value), style, precision).toStdWString();
}

// Copies `format`, letting `expand` consume and replace what follows each single "%".
template <class Expand>
KvString expandPercents(std::wstring_view format, const Expand& expand)
{
    KvString result;
    while (!format.empty()) {
        if (!takePrefix(format, L'%')) {
            result += format.front();
            format.remove_prefix(1);
        } else {
            // A "%" that ends the format calls `expand` with an empty rest, so callbacks must cope
            // with that.
            result += takePrefix(format, L'%') ? L"%" : expand(format);
        }
    }
    return result;
}

} // namespace

KvString kvutFromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdWString();
}

std::string kvutToUtf8(std::wstring_view text)
{
    // Every look at the disk comes through here, mostly with plain ASCII.
    std::string narrow(text.size(), '\0');
    // The OR of all characters has a bit at 0x80 or above as soon as one character has, so a
    // single pass both narrows the text and tells whether the narrowing was lossless.
    wchar_t allBits = 0;
    std::ranges::transform(text, narrow.begin(), [&](wchar_t character) {
        allBits |= character;
        return static_cast<char>(character);
    });
    if (isAscii(allBits))
        return narrow;
    return korvel::toQt(text).toStdString();
}

wchar_t kvutToLower(wchar_t character)
{
    if (isAscii(character))
        return character >= L'A' && character <= L'Z' ? character + (L'a' - L'A') : character;
    return static_cast<wchar_t>(QChar::toLower(static_cast<char32_t>(character)));
}

wchar_t kvutToUpper(wchar_t character)
{
    return static_cast<wchar_t>(QChar::toUpper(static_cast<char32_t>(character)));
}

// Neither pointer may be null. The terminator takes part in the comparison, so "ab" sorts before
// "abc", and reading stops at the first difference or at the common end.
int ms_wcsicmp(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        if (*a != *b && kvutToLower(*a) != kvutToLower(*b))
            return kvutToLower(*a) < kvutToLower(*b) ? -1 : 1;
        if (*a == 0)
            return 0;
    }
}

int _wcsicoll(const wchar_t* a, const wchar_t* b)
{
    // A locale's collation may call two different paths equal, and callers decide by that.
    return ms_wcsicmp(a, b);
}

// The caller owns the copy and frees it with kvutDelBuffer(). Whatever `copy` pointed to before is
// overwritten, not freed.
Korv::ErrorStatus kvutNewString(const wchar_t* text, wchar_t*& copy)
{
    copy = text ? std::wcscpy(new wchar_t[std::wcslen(text) + 1], text) : nullptr;
    return text ? Korv::kOk : Korv::kNullPointer;
}

void kvutDelBuffer(wchar_t*& text)
{
    delete[] text;
    text = nullptr;
}

KvString ms_vswprintf(std::wstring_view format, std::initializer_list<KvFormatField> fields)
{
    // Carried from one "%" to the next. A field without a position takes the one after the last
    // used, even if that was chosen by position.
    std::size_t next = 0;
    return expandPercents(format, [&](std::wstring_view& rest) {
        // Digits here may be a position or a width, so they are read from a copy: "%2$05d" with
        // the fields 7 and 42 finds the "$", picks 42 and gives "00042", while "%8d" finds none
        // and leaves `rest` for the width.
        std::wstring_view positional = rest;
        const std::size_t position = takeNumber(positional);
        if (position > 0 && takePrefix(positional, L'$')) {
            rest = positional;
            next = position - 1;
        }
        const bool leftAligned = takePrefix(rest, L'-');
        // The "0" is taken before the alignment is looked at; otherwise "%-05d" would keep it in
        // front of the width.
        const wchar_t padding = takePrefix(rest, L'0') && !leftAligned ? L'0' : L' ';
        const std::size_t width = takeNumber(rest);
        const int precision = takePrefix(rest, L'.') ? static_cast<int>(takeNumber(rest)) : 6;
        // Length letters say nothing here, since the field knows its type. If nothing else
        // follows, the search gives npos, which the minimum turns into the whole rest.
        rest.remove_prefix(std::min(rest.find_first_not_of(L"hlqz"), rest.size()));
        if (rest.empty())
            return KvString();

        const wchar_t conversion = rest.front();
        rest.remove_prefix(1);
        // A missing field becomes empty text, which is still padded to the width.
        KvString text = next < fields.size() ? fieldText(fields.begin()[next++], conversion, precision) : KvString();
        if (text.size() < width)
            text.insert(leftAligned ? text.size() : 0, width - text.size(), padding);
        return text;
    });
}

KvString kvutFillInserts(std::wstring_view format, std::initializer_list<KvFormatField> fields)
{
    return expandPercents(format, [&](std::wstring_view& rest) {
        // A "%" without a number stays in the text, and what follows it is copied as usual.
        if (rest.empty() || !isDigit(rest.front()))
            return KvString(L"%");
        const std::size_t number = takeNumber(rest);
        wchar_t conversion = L's';
        // The search starts at 1 to skip the opening "!". In "%1!lx!" the last character before
        // the closing one, "x", is the conversion, so 255 gives "ff". Without a closing "!" the
        // mark stays as text.
        if (const std::size_t end = rest.find(L'!', 1); rest.starts_with(L'!') && end != rest.npos) {
            conversion = rest[end - 1];
            rest.remove_prefix(end + 1);
        }
        return number >= 1 && number <= fields.size() ? fieldText(fields.begin()[number - 1], conversion) : KvString();
    });
}

namespace korvel {

KvString foldCase(KvString text)
{
    std::ranges::transform(text, text.begin(), kvutToLower);
    return text;
}

KvString inCapitals(KvString text)
{
    std::ranges::transform(text, text.begin(), kvutToUpper);
    return text;
}

bool copyIfFits(std::wstring_view text, wchar_t* buffer, std::size_t size)
{
    // `size` includes the terminator, so three characters need a buffer of four. On failure the
    // buffer is left untouched.
    if (!buffer || text.size() >= size)
        return false;
    buffer[text.copy(buffer, text.size())] = 0;
    return true;
}

} // namespace korvel
