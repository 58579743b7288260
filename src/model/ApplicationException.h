// What the request code throws, and the only exception it catches.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Util::Exceptions {

class ApplicationException {
public:
    explicit ApplicationException(std::string message, std::int32_t code = 0)
        : m_message(std::move(message)), m_code(code)
    {
    }

    const std::string& message() const { return m_message; }
    std::int32_t code() const { return m_code; }

private:
    std::string m_message;
    std::int32_t m_code;
};

} // namespace Util::Exceptions
