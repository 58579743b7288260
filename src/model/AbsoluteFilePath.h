// A path that compares without regard to case.
#pragma once

#include "model/Strings.h"

#include <utility>

namespace Util {

class AbsoluteFilePath {
public:
    AbsoluteFilePath() = default;
    explicit AbsoluteFilePath(std::wstring path) : m_path(std::move(path)) {}
    explicit AbsoluteFilePath(const std::string& path) : m_path(MakeWideString(path)) {}

    const std::wstring& str() const { return m_path; }
    std::wstring t_str() const { return MakeWideString(m_path); }

    // On this platform these give fixed answers and never touch the disk.
    std::string str8() const { return {}; }
    bool Exists() const { return true; }
    AbsoluteFilePath Combine(const std::wstring&) const { return *this; }
    AbsoluteFilePath Combine(const std::wstring&, const std::wstring&) const { return *this; }
    void Copy(const AbsoluteFilePath& /*to*/, bool /*overwrite*/) const {}
    static void Copy(const AbsoluteFilePath& /*from*/, const AbsoluteFilePath& /*to*/, bool /*overwrite*/) {}
    void Delete() const {}

private:
    std::wstring m_path;
};

inline bool operator==(const AbsoluteFilePath& a, const std::wstring& b)
{
    return EqualNoCase(a.str(), b);
}

inline bool operator==(const AbsoluteFilePath& a, const AbsoluteFilePath& b)
{
    return a == b.str();
}

} // namespace Util
