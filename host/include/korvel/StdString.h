// The wide string with resource loading and formatting, and the list in which the host hands such strings over.
#pragma once

#include <korvel/Resources.h>
#include <korvel/Text.h>

#include <algorithm>
#include <vector>

template <class Character>
class CStdStr;

template <>
class CStdStr<wchar_t> : public std::wstring {
public:
    CStdStr() = default;
    CStdStr(const wchar_t* text) : std::wstring(text ? text : L"") {}
    CStdStr(std::wstring text) : std::wstring(std::move(text)) {}
    // The numbered text of the current resource module.
    explicit CStdStr(unsigned textId) : std::wstring(kvutCurrentResourceText(textId)) {}

    bool Load(unsigned textId, KvResourceHandle module)
    {
        assign(kvutResourceText(module, textId));
        return !empty();
    }

    template <class... Fields>
    void Format(std::wstring_view format, const Fields&... fields)
    {
        assign(ms_vswprintf(format, {fields...}));
    }

    // Takes the format from the current resource module.
    template <class... Fields>
    void Format(unsigned formatId, const Fields&... fields)
    {
        Format(kvutCurrentResourceText(formatId), fields...);
    }

    template <class... Fields>
    void FormatMessage(std::wstring_view format, const Fields&... fields)
    {
        assign(kvutFillInserts(format, {fields...}));
    }

    void MakeUpper() { std::transform(begin(), end(), begin(), kvutToUpper); }
    void MakeLower() { std::transform(begin(), end(), begin(), kvutToLower); }
    int CollateNoCase(const std::wstring& other) const { return _wcsicoll(c_str(), other.c_str()); }
};

template <class T, template <class...> class List = std::vector>
class CStdContainer : public List<T> {
public:
    using List<T>::List;

    // Answers the index of the new element.
    int Add(const T& element)
    {
        this->push_back(element);
        return static_cast<int>(this->size()) - 1;
    }

    void RemoveAt(std::size_t index)
    {
        if (index < this->size())
            this->erase(this->begin() + static_cast<std::ptrdiff_t>(index));
    }

    void RemoveAll() { this->clear(); }
    void Copy(const CStdContainer& other) { *this = other; }
};
