/*
 * Collects breaches in one lasting list, which takeBreaches hands over and empties, so none is
 * reported twice.
 */
#include "core/Breaches.h"

#include "core/Lasting.h"

#include <utility>

namespace korvel {
namespace {

struct Breaches : std::vector<std::string> {};

} // namespace

void recordBreach(const std::string& what)
{
    lasting<Breaches>().push_back(what);
}

std::vector<std::string> takeBreaches()
{
    return std::exchange(lasting<Breaches>(), {});
}

} // namespace korvel
