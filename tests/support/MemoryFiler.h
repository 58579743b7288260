// A filer that keeps its items in memory. Reading past the end, or an item of another type, fails it for good.
#pragma once

#include <korvel/Object.h>

#include <deque>
#include <variant>

// Writes append to the back of one queue and reads take from its front, so values come back only
// in the order and with the types they were written in. Each item remembers its type in the
// variant, and a read that asks for another type, or finds the queue empty, turns the shared
// status to kEndOfData. Nothing sets that status back, so each later call reports the failure too.
class MemoryFiler : public KvDbDwgFiler {
public:
    using Item = std::variant<bool, std::int32_t, std::uint32_t, KvString>;

    std::deque<Item> items;
    bool toFile = false;

    bool isFileFiler() const override { return toFile; }
    Korv::ErrorStatus filerStatus() const override { return m_status; }

    Korv::ErrorStatus writeBool(bool value) override { return write(value); }
    Korv::ErrorStatus writeInt32(std::int32_t value) override { return write(value); }
    Korv::ErrorStatus writeUInt32(std::uint32_t value) override { return write(value); }
    Korv::ErrorStatus writeString(const wchar_t* value) override { return write(KvString(value)); }

    Korv::ErrorStatus readBool(bool& value) override { return read(value); }
    Korv::ErrorStatus readInt32(std::int32_t& value) override { return read(value); }
    Korv::ErrorStatus readUInt32(std::uint32_t& value) override { return read(value); }
    // Strings are queued as KvString, so the item is taken out first and then handed on through
    // kvutNewString. After a failed read the caller's pointer stays as it was.
    Korv::ErrorStatus readString(wchar_t*& value) override
    {
        KvString text;
        return read(text) == Korv::kOk ? kvutNewString(text.c_str(), value) : m_status;
    }

private:
    template <class T>
    Korv::ErrorStatus write(T value)
    {
        items.emplace_back(std::move(value));
        return m_status;
    }

    template <class T>
    Korv::ErrorStatus read(T& value)
    {
        // The item that does not fit stays at the front, and `value` keeps what it held.
        if (items.empty() || !std::holds_alternative<T>(items.front()))
            return m_status = Korv::kEndOfData;
        value = std::get<T>(items.front());
        items.pop_front();
        return m_status;
    }

    Korv::ErrorStatus m_status = Korv::kOk;
};
