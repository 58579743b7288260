// Makes an object that is open for reading writable for the length of a scope.
#pragma once

#include <korvel/Object.h>

namespace FvxUtil {

class UpgradedOpen {
public:
    explicit UpgradedOpen(KvDbObject& object) : m_object(object), m_status(object.upgradeOpen()) {}
    ~UpgradedOpen()
    {
        if (m_status == Korv::kOk)
            m_object.downgradeOpen();
    }
    UpgradedOpen(const UpgradedOpen&) = delete;
    UpgradedOpen& operator=(const UpgradedOpen&) = delete;

    Korv::ErrorStatus status() const { return m_status; }
    explicit operator bool() const { return m_status == Korv::kOk; }

private:
    KvDbObject& m_object;
    Korv::ErrorStatus m_status;
};

} // namespace FvxUtil
