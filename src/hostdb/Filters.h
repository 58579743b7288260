// The file types that can be referenced: their descriptions, their extensions, and filters for open dialogs.
#pragma once

#include <boost/optional.hpp>

#include <deque>
#include <string>

namespace Filters {

// One file type. Extensions are held without their dot; a number is that of a numbered text.
class FileTypeEx {
public:
    void AddDescription(unsigned textId, bool showExtensions);
    void AddDescription(const char* text, bool showExtensions);
    void AddDescription(const std::wstring& text, bool showExtensions);
    void AddExtension(unsigned textId);
    void AddExtension(const char* text);
    void AddExtension_(const std::wstring& text);
    void AddExtensions(const FileTypeEx& other);

    const std::wstring& GetDescription() const { return m_description; }
    const std::deque<std::wstring>& GetExtensions() const { return m_extensions; }
    // "Drawing (*.dwg,*.dws)"
    std::wstring FullDescription() const;
    // "*.dwg;*.dws"
    std::wstring OFNExtensionString() const;
    // Ignores case and a leading dot. The all-files pattern matches anything.
    bool FindExtension(const std::wstring& extension) const;

private:
    std::wstring patterns(wchar_t separator) const;

    bool m_showExtensions = true;
    std::wstring m_description;
    std::deque<std::wstring> m_extensions;
};

using FileTypeList = std::deque<FileTypeEx>;

// Each list is built on first use, from the texts of that moment, and kept until the module is loaded anew.
class FileTypeCollection {
public:
    // For each load: the module stays in memory after an unload, and a list built then has no texts.
    static void Forget();

    static const FileTypeList& Drawings();
    // The first call decides what the list holds.
    static const FileTypeList& Drawings2(bool firstOnly);
    // What the host can read, sorted by description.
    static const FileTypeList& Images();
    static const FileTypeList& Dwfs();
    static const FileTypeList& Pdfs();
    static const FileTypeList& Pcgs();
    static const FileTypeList& Zkps();
    static const FileTypeList& Dgns();
    static const FileTypeList& Excels();
    static const FileTypeList& Dxes();
    static const FileTypeList& QXModels();

    static const FileTypeEx& AllDgns();
    static const FileTypeEx& AllFiles();
    static const FileTypeEx& AllImages();
    static const FileTypeEx& AllDrawingsAndImages();

    // The extension may come with its dot.
    static bool IsDwgType(const std::wstring& extension);
    static bool IsImgType(const std::wstring& extension);
    static bool IsDwfType(const std::wstring& extension);
    static bool IsPdfType(const std::wstring& extension);
    static bool IsDgnType(const std::wstring& extension);
    static bool IsPointCloudType(const std::wstring& extension);
    static bool IsPointCloudExType(const std::wstring& extension);
    static bool IsQXModelType(const std::wstring& extension);

    // For each type its full description and its patterns, each ended by a NUL; one more NUL ends the whole.
    static std::wstring OFNFilterString(const FileTypeList& types);
    static std::wstring OFNFilterStringT(const FileTypeList& types);

private:
    static inline FileTypeList m_drawings, m_images, m_dwfs, m_pdfs, m_pcgs, m_zkps, m_dgns, m_excels, m_dxes,
        m_qxmodels;
    static inline boost::optional<FileTypeEx> m_allDgns, m_allImages, m_allDrawingsAndImages, m_allFiles;
};

} // namespace Filters
