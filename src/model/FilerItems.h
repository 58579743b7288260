// The items for which the host's filer has no call in our terms. A read that fails leaves its output alone.
#pragma once

#include <korvel/Status.h>

#include <cstdint>
#include <string>

class KvDbDwgFiler;

namespace kvdb {

Korv::ErrorStatus writeItem(KvDbDwgFiler& filer, const std::wstring& text);
Korv::ErrorStatus readItem(KvDbDwgFiler& filer, std::wstring& text);

// The low half first.
Korv::ErrorStatus writeItem(KvDbDwgFiler& filer, std::int64_t number);
Korv::ErrorStatus readItem(KvDbDwgFiler& filer, std::int64_t& number);

} // namespace kvdb
