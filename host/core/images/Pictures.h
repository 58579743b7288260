// The host's pictures of image files and PDF pages, for the canvas and the previews. Each is made in a checker, no
// larger than asked, and the last few are kept, within a budget of memory, while their files keep their size and
// modification time. An image's picture is made only by a check that found all its pixels, or cheaply from the file
// as that check found it; a file that changed since is checked again first. A file that yields no picture is remembered
// as such, so that nobody asks again until it changes, and the command line says why. Main thread only.
#pragma once

#include "core/images/Check.h"

#include <QImage>

#include <functional>

namespace korvel::images {

// The side of the picture that a load's check makes, for a load of so many images at once: for a few it serves a
// preview and most of what the canvas shows; for many, smaller, so that all their pictures fit in half of what is
// kept, and the canvas asks for a larger one only of those that it shows large.
int loadPictureSide(std::size_t images);

// Keeps what a load's check found of the file: the picture it made, if any, and that the file as it then was decodes.
void keepChecked(const KvString& path, Verdict verdict);

struct KeptPicture {
    QImage picture{};     // Null when nothing is kept, or the file has no picture.
    bool isFinal = false; // No better one is to be had: it is of the side asked or larger, or the whole image.
};

// The best that is kept, without decoding: of the side asked, else the nearest larger, else the largest smaller.
KeptPicture keptPicture(const KvString& path, int side);

// A picture no longer than `side`, waiting for a checker unless one is kept. Null when the file has none, or its
// pixels do not all decode. The header is read from the file when none is given.
QImage pictureAt(const KvString& path, int side, const StoredImage* header = nullptr);

// Asks for a picture without waiting, unless it is kept or asked for already; `arrived` is called on the main thread
// once it is kept.
void askForPicture(const KvString& path, int side, const StoredImage& header, std::function<void()> arrived);

// The same for a PDF's page, from 0, drawn on white.
KeptPicture keptPage(const KvString& path, int page, int side);
QImage pageAt(const KvString& path, int page, int side);
void askForPage(const KvString& path, int page, int side, std::function<void()> arrived);

// Forgets every picture; for tests.
void forgetPictures();

} // namespace korvel::images
