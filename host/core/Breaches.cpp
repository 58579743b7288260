#include "core/Breaches.h"

#include <utility>

namespace korvel {
namespace {

std::vector<std::string>& breaches()
{
    static auto* list = new std::vector<std::string>;
    return *list;
}

} // namespace

void recordBreach(const std::string& what)
{
    breaches().push_back(what);
}

std::vector<std::string> takeBreaches()
{
    return std::exchange(breaches(), {});
}

} // namespace korvel
