// A snapshot of one raster image definition, readable after the definition is closed.
#pragma once

#include "hostdb/DefinitionInfo.h"

#include <korvel/Images.h>

namespace FvxUtil {

class ImageInfo : public DefinitionInfo {
public:
    enum Change : std::uint32_t { kNameChange = 1, kSavedPathChange = 2, kActivePathChange = 4, kStatusChange = 8 };

    // Keeps only the previous name.
    void clear();
    // `reset` drops the pending changes. False for a null definition or one without a saved path.
    bool update(const KvDbRasterImageDef* definition, const wchar_t* name, long xrefIndex, bool reset);

    const std::wstring& fileType() const { return m_fileType; }
    // In the unit of its resolution, and in pixels.
    const KvVector2d& baseUnitSize() const { return m_baseUnitSize; }
    const KvVector2d& size() const { return m_size; }
    KvDbRasterImageDef::Units baseUnits() const { return m_baseUnits; }
    KvDbRasterImageDef::Organization organization() const { return m_organization; }
    std::int32_t colorDepth() const { return m_colorDepth; }
    long xrefIndex() const { return m_xrefIndex; }

    void setName(const std::wstring& name, bool mark);
    void setSavedPath(const std::wstring& path, bool mark);
    void setActivePath(const std::wstring& path, bool mark);
    void setStatus(int status, bool mark);

    // Applies what is pending. A step that fails makes the answer false, but does not stop the others.
    bool processChanges() const;

private:
    bool applyName() const;
    bool applyPaths(KvDbRasterImageDef& definition) const;
    bool applyStatus(KvDbRasterImageDef& definition) const;

    std::wstring m_fileType;
    KvVector2d m_baseUnitSize{};
    KvDbRasterImageDef::Units m_baseUnits = KvDbRasterImageDef::kNoUnits;
    KvVector2d m_size{};
    KvDbRasterImageDef::Organization m_organization{};
    std::int32_t m_colorDepth = 0;
    long m_xrefIndex = 0;
};

} // namespace FvxUtil
