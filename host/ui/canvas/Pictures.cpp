#include "ui/canvas/Pictures.h"

#include "core/Objects.h"
#include "core/images/Pictures.h"

#include <bit>

namespace korvel {
namespace {

constexpr double kLongestPage = 2048;
// Several of the largest pictures fit in what the picture service keeps, so those shown do not push each other out.
constexpr double kLongestPicture = 1024;

} // namespace

QImage pictureOf(const DefinitionState& definition, bool isPdf, double longestSide,
                 const std::function<void()>& arrived)
{
    // Sizes go in powers of two, so that resizing the window seldom decodes again.
    const auto side = static_cast<int>(
        std::bit_ceil(static_cast<unsigned>(std::clamp(longestSide, 1.0, isPdf ? kLongestPage : kLongestPicture))));
    if (!isPdf) {
        images::KeptPicture kept = images::keptPicture(definition.activePath, side);
        if (!kept.isFinal && arrived)
            images::askForPicture(definition.activePath, side, definition.image, arrived);
        return kept.picture;
    }

    const int page = std::max(toQt(definition.item).toInt(), 1) - 1;
    images::KeptPicture kept = images::keptPage(definition.activePath, page, side);
    if (kept.isFinal)
        return kept.picture;
    // A thumbnail of a drawing, which cannot be painted again, waits for the page within the checker's limits.
    if (!arrived)
        return images::pageAt(definition.activePath, page, side);
    images::askForPage(definition.activePath, page, side, arrived);
    return kept.picture;
}

} // namespace korvel
