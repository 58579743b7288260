// The image library's start and the few calls that every reader of image files shares.
#pragma once

#include <korvel/Text.h>

// GLib names a member "signals", which Qt's headers make a keyword.
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")

#include <memory>
#include <string>
#include <vector>

namespace korvel::images {

// Started on the first image, once, so that a drawing without images costs nothing; false when it cannot start.
bool startLibrary();

struct Unreference {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using Image = std::unique_ptr<VipsImage, Unreference>;

// The name of the file as the operating system spells it.
std::string encodedPathOf(const KvString& path);
// A text or a number that the loader keeps with the image; empty or 0 when there is none.
std::string textOf(VipsImage* image, const char* field);
int numberOf(VipsImage* image, const char* field);

// The loader that would read the file, found from its first bytes (and for some formats its name) alone.
std::string loaderOf(const std::string& fileName);
// The image through that loader; null when it does not open. `toDecode` reads it strictly, in order, to decode every
// pixel.
Image opened(const std::string& loader, const std::string& fileName, bool toDecode);

// The warnings that the library's loaders give while this lives, from any of its threads. A checking process checks
// one file at a time, so they are that file's.
class LoaderWarnings {
public:
    LoaderWarnings();
    ~LoaderWarnings();
    LoaderWarnings(const LoaderWarnings&) = delete;
    LoaderWarnings& operator=(const LoaderWarnings&) = delete;

    // Whether a decoder said that the data stops before the pixels do, which it then fills in on its own.
    bool tellOfMissingData() const;
};

// Whether the errors that the loaders reported while they carried on, in the library's words, tell of damage: a
// decoder that refuses the data fills in the picture all the same.
bool tellOfDamage(const std::string& errors);

} // namespace korvel::images
