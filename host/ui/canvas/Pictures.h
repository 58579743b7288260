// What the canvas draws of images and PDF pages, no larger than they are shown.
#pragma once

#include <QImage>

#include <functional>

namespace korvel {

struct DefinitionState;

// What the host's picture service has, perhaps smaller than asked while a larger one is made for `arrived`, which is
// called once it is there. With no `arrived`, nothing is asked for an image, and a PDF page is waited for. Null when
// there is nothing to draw yet, or when the file may not be read or yields no picture.
QImage pictureOf(const DefinitionState& definition, bool isPdf, double longestSide,
                 const std::function<void()>& arrived);

} // namespace korvel
