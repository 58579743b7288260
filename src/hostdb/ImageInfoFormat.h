// The texts that describe one image in the details panel. Make one, apply a snapshot and read it; a text stays
// valid until the formatter changes or goes.
#pragma once

#include "hostdb/ImageInfo.h"

class ImageInfoFormat {
public:
    void clear();
    // An invalid snapshot empties every text and answers false.
    bool apply(const FvxUtil::ImageInfo& info);
    bool isValid() const { return m_valid; }

    const wchar_t* nameText() const { return m_texts.name.c_str(); }
    const wchar_t* savedPathText() const { return m_texts.savedPath.c_str(); }
    const wchar_t* activePathText() const { return m_texts.activePath.c_str(); }
    const wchar_t* fileTypeText() const { return m_texts.fileType.c_str(); }
    // These two are empty unless the image is loaded.
    const wchar_t* fileDateText() const { return m_texts.fileDate.c_str(); }
    const wchar_t* fileSizeText() const { return m_texts.fileSize.c_str(); }
    const wchar_t* colorSystemText() const { return m_texts.colorSystem.c_str(); }
    const wchar_t* colorDepthText() const { return m_texts.colorDepth.c_str(); }
    const wchar_t* pixelHeightText() const { return m_texts.pixelHeight.c_str(); }
    const wchar_t* pixelWidthText() const { return m_texts.pixelWidth.c_str(); }
    const wchar_t* resolutionText() const { return m_texts.resolution.c_str(); }
    const wchar_t* defaultSizeText() const { return m_texts.defaultSize.c_str(); }
    const wchar_t* statusText() const;

private:
    struct Texts {
        std::wstring name, savedPath, activePath, fileType, fileDate, fileSize;
        std::wstring colorSystem, colorDepth, pixelHeight, pixelWidth, resolution, defaultSize;
    };

    Texts m_texts;
    bool m_valid = false;
    FvxUtil::ImageInfo m_info;

    // Each is loaded when it is first shown, and kept.
    static std::wstring m_badFileString;
    static std::wstring m_loadedString;
    static std::wstring m_reLoadString;
    static std::wstring m_unLoadString;
    static std::wstring m_unLoadedString;
    static std::wstring m_unResolvedString;
};
