/*
 * Passes texts and 64-bit numbers through the host's filer, the numbers as two 32-bit halves.
 */
#include "model/FilerItems.h"

#include "model/Strings.h"

#include <korvel/Object.h>

namespace kvdb {

namespace {
constexpr int kBitsInHalf = 32;
}

Korv::ErrorStatus writeItem(KvDbDwgFiler& filer, const std::wstring& text)
{
    return filer.writeString(text.c_str());
}

Korv::ErrorStatus readItem(KvDbDwgFiler& filer, std::wstring& text)
{
    wchar_t* hostText = nullptr;
    const Korv::ErrorStatus status = filer.readString(hostText);
    if (status == Korv::kOk)
        text = Util::MakeWideString(hostText);
    // Runs after a failed read too, and only once the text has been copied out.
    kvutDelBuffer(hostText);
    return status;
}

Korv::ErrorStatus writeItem(KvDbDwgFiler& filer, std::int64_t number)
{
    // 4294967298 goes out as 2, then 1; if the first half fails, the second is not written.
    const Korv::ErrorStatus status = filer.writeUInt32(static_cast<std::uint32_t>(number));
    return status == Korv::kOk ? filer.writeInt32(static_cast<std::int32_t>(number >> kBitsInHalf)) : status;
}

Korv::ErrorStatus readItem(KvDbDwgFiler& filer, std::int64_t& number)
{
    std::uint32_t low = 0;
    std::int32_t high = 0;
    Korv::ErrorStatus status = filer.readUInt32(low);
    if (status == Korv::kOk)
        status = filer.readInt32(high);
    // The low half is unsigned, so widening it adds no sign bits: 4294967295 and -1 join to -1
    // again.
    if (status == Korv::kOk)
        number = (std::int64_t{high} << kBitsInHalf) | low;
    return status;
}

} // namespace kvdb
