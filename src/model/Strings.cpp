/*
 * Compares, converts, loads and fills in texts on top of the C library and the host's text calls.
 * The overloads lean on each other: the second LoadStrW calls the first, ByteSize adds a
 * terminator to ByteLength, and FormatMsg1 and FormatMsg2 reach FormatMsgV through the FormatMsg
 * template. No state is kept between calls.
 */
#include "model/Strings.h"

#include <algorithm>
#include <cwchar>

namespace Util {

int Order(const std::wstring& a, const std::wstring& b, StringOrder::Enum order, StringCase::Enum letterCase)
{
    const bool sensitive = letterCase == StringCase::kSensitive;
    // Both orders compare through c_str(), so characters after an embedded NUL do not count. The
    // collating order follows the current C locale and can change with it.
    if (order == StringOrder::kOrdinal)
        return sensitive ? std::wcscmp(a.c_str(), b.c_str()) : ms_wcsicmp(a.c_str(), b.c_str());
    return sensitive ? std::wcscoll(a.c_str(), b.c_str()) : _wcsicoll(a.c_str(), b.c_str());
}

std::wstring MakeWideString(const std::wstring& text)
{
    return text;
}

std::wstring MakeWideString(const wchar_t* text)
{
    return text ? text : L"";
}

std::wstring MakeWideString(const std::string& text)
{
    return kvutFromUtf8(text);
}

std::wstring MakeWideString(const char* text)
{
    return kvutFromUtf8(text ? text : "");
}

std::string MakeNarrowString(const std::string& text)
{
    return text;
}

std::string MakeNarrowString(const char* text)
{
    return text ? text : "";
}

std::string MakeNarrowString(const std::wstring&)
{
    return {};
}

std::string MakeNarrowString(const wchar_t*)
{
    return {};
}

std::wstring LoadStrW(KvResourceHandle module, unsigned textId)
{
    constexpr int kFirstBufferSize = 128;
    std::wstring text;
    // LoadString answers the number of characters it wrote, without the terminator. A text of 300
    // characters gives 127 of 128, then 255 of 256, and at last 300 of 512, which ends the loop. A
    // missing text gives 0 and ends it at once.
    for (int size = kFirstBufferSize;; size *= 2) {
        text.resize(static_cast<std::size_t>(size));
        const int length = LoadString(module, textId, text.data(), size);
        // A text that fills the buffer may have been cut.
        if (length < size - 1) {
            text.resize(static_cast<std::size_t>(length));
            return text;
        }
    }
}

int LoadStrW(KvResourceHandle module, unsigned textId, std::wstring& text)
{
    text = LoadStrW(module, textId);
    return static_cast<int>(text.size());
}

std::wstring GetResDLLName(KvResourceHandle, bool)
{
    return {};
}

void FormatMsgV(std::wstring& out, std::wstring_view format, std::initializer_list<KvFormatField> fields)
{
    out = kvutFillInserts(format, fields);
}

void FormatMsg1(std::wstring& out, std::wstring_view format, const KvFormatField& field)
{
    FormatMsg(out, format, field);
}

void FormatMsg2(std::wstring& out, std::wstring_view format, const KvFormatField& first, const KvFormatField& second)
{
    FormatMsg(out, format, first, second);
}

void Trim(std::wstring& text)
{
    text.resize(std::wcslen(text.c_str()));
}

void Replace(std::wstring& text, wchar_t from, wchar_t to)
{
    std::replace(text.begin(), text.end(), from, to);
}

bool Replace(std::wstring& text, const std::wstring& from, const std::wstring& to)
{
    if (from.empty())
        return false;
    // The search sees just what lies before the last hit, so a new text that contains the old one
    // cannot loop. Replacing "aa" by "b" in "aaa" hits at 1 and gives "ab"; the "a" before it
    // matches no more.
    const auto lastBefore = [&](std::size_t end) { return std::wstring_view(text).substr(0, end).rfind(from); };
    for (auto found = lastBefore(text.size()); found != std::wstring::npos; found = lastBefore(found))
        text.replace(found, from.size(), to);
    return true;
}

std::vector<std::wstring> Tokens(std::wstring_view text, wchar_t separator)
{
    std::vector<std::wstring> pieces;
    while (!text.empty()) {
        // Without a further separator the rest of the text is the piece. For "a;;b" the lengths
        // are 1, 0 and 1, which gives "a" and "b".
        const std::size_t length = std::min(text.find(separator), text.size());
        if (length > 0)
            pieces.emplace_back(text.substr(0, length));
        // The separator goes with its piece. The last piece has none, and the bound keeps
        // remove_prefix within the view.
        text.remove_prefix(std::min(length + 1, text.size()));
    }
    return pieces;
}

std::size_t findI(const std::wstring&, const std::wstring&, std::size_t)
{
    return 0;
}

std::size_t ByteLength(const std::string& text)
{
    return text.size();
}

std::size_t ByteLength(const std::wstring& text)
{
    // The width of wchar_t depends on the platform: where it is 4 bytes, "abc" has the length 12
    // and the size 16.
    return text.size() * sizeof(wchar_t);
}

std::size_t ByteSize(const std::string& text)
{
    return ByteLength(text) + sizeof(char);
}

std::size_t ByteSize(const std::wstring& text)
{
    return ByteLength(text) + sizeof(wchar_t);
}

} // namespace Util
