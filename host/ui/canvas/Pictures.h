// The pixels of images and PDF pages, decoded no larger than they are shown, and kept while their files stay the same.
#pragma once

#include <QImage>

namespace korvel {

struct DefinitionState;

// Null when the file may not be read, is damaged, or is too large to decode without a pause.
QImage pictureOf(const DefinitionState& definition, bool isPdf, double longestSide);

} // namespace korvel
