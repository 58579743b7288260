// A temporary folder of real files, removed with this object. Names are UTF-8 paths below it; folders are made
// as needed.
#pragma once

#include <korvel/Text.h>

#include <cstdint>

class Project {
public:
    Project();
    ~Project();
    Project(const Project&) = delete;

    // The full path; for no name the folder's own, ending with a separator.
    KvString path(const std::string& name = "") const { return kvutFromUtf8(utf8Path(name)); }
    std::string utf8Path(const std::string& name = "") const { return m_folder + name; }

    void write(const std::string& name, const std::string& bytes = "opaque") const;
    // `keys` is what follows the "korvel" key, such as R"("xrefs": [...])". "$ROOT/" stands for this folder.
    void writeDrawing(const std::string& name, const std::string& keys = "") const;
    // In the format of the name's extension; without a resolution unless one is given.
    void writeImage(const std::string& name, int width = 40, int height = 30, int dotsPerInch = 0) const;
    // A picture of 64 × 48 pixels that vary, so that they outweigh its header, in the format of the name's extension.
    enum class Pixels { kBlackAndWhite, kSixtyFourColours, kGrey, kColour };
    // A progressive JPEG is written in passes over the whole picture.
    void writePicture(const std::string& name, Pixels pixels, bool progressive = false) const;
    // A picture of pixels that vary everywhere, as a photograph's do, so that a decoder does the work of one.
    void writePhoto(const std::string& name, int width, int height) const;
    void writePdf(const std::string& name, int pages = 1) const;
    // Copies the files of a folder of samples/ into this one.
    void copySample(const std::string& sample) const;
    // Copies a file of tests/fixtures/ into this folder, under the name given.
    void copyFixture(const std::string& fixture, const std::string& name) const;

    std::string read(const std::string& name) const;
    void remove(const std::string& name) const;
    void move(const std::string& from, const std::string& to) const;
    // Moves the modification time by so many seconds.
    void touch(const std::string& name, int seconds = 10) const;
    std::int64_t modificationTime(const std::string& name) const;

private:
    std::string prepare(const std::string& name) const;

    std::string m_folder;
};

// The keys of a drawing that attaches "./<name>.dwg" for each name and inserts it once, tagged with the name.
std::string attaching(std::initializer_list<std::string> names);
