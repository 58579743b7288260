/*
 * Wraps the host's editor calls so that callers deal in std::wstring and short instead of result
 * buffers and raw character arrays. System variables are read through readVariable, which checks
 * their type, and answers and found paths come through readThroughBuffer, which lends the host a
 * fixed buffer. Most functions pass on the host's own result code, which the caller has to check.
 */
#include "hostdb/Kved.h"

#include "model/Strings.h"

#include <korvel/Editor.h>
#include <korvel/Xrefs.h>

#include <array>
#include <stdexcept>

namespace kved {
namespace {

// In characters, terminator included.
constexpr std::size_t kKeywordBufferSize = 132;
constexpr std::size_t kStringBufferSize = 133;
constexpr std::size_t kPathBufferSize = 512;

// A failure reported by the host comes back as its code, with `value` untouched. Only a successful
// read of the wrong type throws, and that too happens before `value` is assigned.
template <class T>
int readVariable(const std::wstring& name, T& value, T KvResultValue::*field, int type, const char* typeError)
{
    KvResultValue read;
    const int result = kvedGetVar(name, read);
    if (result != Korv::kResultNormal)
        return result;
    if (read.restype != type)
        throw std::range_error(typeError);
    value = std::move(read.*field);
    return result;
}

template <std::size_t Size, class HostCall>
int readThroughBuffer(std::wstring& text, HostCall call)
{
    // Zeroed, so that a call that writes nothing leaves an empty text. Unlike in readVariable, the
    // caller's text is replaced whatever the result is.
    std::array<wchar_t, Size> buffer{};
    const int result = call(buffer.data(), buffer.size());
    text = buffer.data();
    return result;
}

// The pointer belongs to `prompt`, which must outlive the host call that uses it.
const wchar_t* promptOrNull(const std::wstring& prompt)
{
    return prompt.empty() ? nullptr : prompt.c_str();
}

} // namespace

int GetVar(const std::wstring& name, std::wstring& value)
{
    return readVariable(name, value, &KvResultValue::text, Korv::kTypeText, "resbuf.restype is not RTSTR");
}

int GetVar(const std::wstring& name, short& value)
{
    return readVariable(name, value, &KvResultValue::integer, Korv::kTypeShort, "resbuf.restype is not RTSHORT");
}

short ShortVar(const std::wstring& name)
{
    // The result code is dropped, so 0 can mean either a variable that holds 0 or one that could
    // not be read.
    short value = 0;
    GetVar(name, value);
    return value;
}

int SetVar(const std::wstring& name, short value)
{
    return kvedSetVar(name, {.restype = Korv::kTypeShort, .integer = value});
}

int SetVar(const std::wstring& name, const std::wstring& value)
{
    return kvedSetVar(name, {.restype = Korv::kTypeText, .text = value});
}

int InitGet(int flags, const std::wstring& keywords)
{
    return kvedInitGet(flags, keywords);
}

int GetKword(const std::wstring& prompt, std::wstring& keyword)
{
    return readThroughBuffer<kKeywordBufferSize>(
        keyword, [&](wchar_t* buffer, std::size_t size) { return kvedGetKword(promptOrNull(prompt), buffer, size); });
}

int GetString(int acceptSpaces, const std::wstring& prompt, std::wstring& answer)
{
    return readThroughBuffer<kStringBufferSize>(answer, [&](wchar_t* buffer, std::size_t size) {
        return kvedGetString(acceptSpaces, promptOrNull(prompt), buffer, size);
    });
}

int FindFile(const std::wstring& fileName, std::wstring& foundPath)
{
    return readThroughBuffer<kPathBufferSize>(
        foundPath, [&](wchar_t* buffer, std::size_t size) { return kvedFindFile(fileName, buffer, size); });
}

Korv::ErrorStatus XrefReload(const std::wstring& blockName, bool quiet, KvDbDatabase* database)
{
    return kvedXrefReload(blockName, quiet, database);
}

Korv::ErrorStatus SyncFileOpen(const std::wstring& path)
{
    return kvedSyncFileOpen(path, /*password=*/nullptr);
}

int Defun(const std::wstring& functionName, int index)
{
    return kvedDefun(functionName, index);
}

int Undef(const std::wstring& functionName, int index)
{
    return kvedUndef(functionName, index);
}

int QueueExpr(const std::wstring& expression)
{
    std::wstring call;
    // Adds the outer parentheses, so the caller leaves them off: "foo 1" is queued as "(foo 1)".
    Util::FormatMsg1(call, L"(%1!s!)", expression);
    return tgm_queueexpr(call);
}

int Help(const std::wstring&, const std::wstring&, int)
{
    return 0;
}

int SetFunHelp(const std::wstring&, const std::wstring&, const std::wstring&, int)
{
    return 0;
}

} // namespace kved
