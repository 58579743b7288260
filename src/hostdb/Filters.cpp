/*
 * Builds the file types offered in open dialogs and tells whether an extension belongs to one of
 * them. On first request a getter turns numbered texts, or the host's filter string for images,
 * into FileTypeEx objects and caches them in a static member. The combined types are merged from
 * those lists, the extension tests search them, and OFNFilterString flattens a list into one
 * filter text. Forget empties the caches, so a reference to a type taken earlier must not be used
 * after it.
 */
#include "hostdb/Filters.h"

#include "hostdb/DatabaseUtil.h"
#include "hostdb/TextId.h"
#include "model/Strings.h"

#include <algorithm>

namespace Filters {
namespace {

// Holds the numbers of texts, which are loaded only when a list is really built. The extension
// list does not own its elements, so use a TypeTexts within the call it is written in and do not
// store it.
struct TypeTexts {
    TextId description;
    std::initializer_list<TextId> extensions;
};

// Removes one dot at most: ".dwg" gives "dwg", "dwg" stays as it is, and an empty text stays
// empty.
std::wstring withoutLeadingDot(const std::wstring& extension)
{
    return extension.substr(extension.starts_with(L'.') ? 1 : 0);
}

FileTypeEx loadType(const TypeTexts& texts)
{
    FileTypeEx type;
    type.AddDescription(texts.description, /*showExtensions=*/true);
    for (const TextId extension : texts.extensions)
        type.AddExtension(extension);
    return type;
}

// An empty list means "not built yet", which is why Forget only has to clear it. Once the list is
// filled, the types passed in are ignored.
const FileTypeList& loadOnce(FileTypeList& list, std::initializer_list<TypeTexts> types)
{
    if (list.empty())
        std::ranges::transform(types, std::back_inserter(list), loadType);
    return list;
}

// The optional plays the part that emptiness plays for a list: unset means not built yet.
const FileTypeEx& loadOnce(boost::optional<FileTypeEx>& type, const TypeTexts& texts)
{
    if (!type)
        type = loadType(texts);
    return *type;
}

// One type with the extensions of all; they are too many to list in its description.
FileTypeEx merged(TextId description, const FileTypeList& types)
{
    FileTypeEx all;
    all.AddDescription(description, /*showExtensions=*/false);
    for (const FileTypeEx& type : types)
        all.AddExtensions(type);
    return all;
}

// "PNG image:png;JPEG image:jpeg,jpg"
FileTypeList parseImageFilter(const std::wstring& filter)
{
    FileTypeList types;
    for (const std::wstring& entry : Util::Tokens(filter, L';')) {
        const std::size_t colon = entry.find(L':');
        // An entry without a colon, or with nothing before it, has no usable description and is
        // skipped: both "PNG image" and ":png" are dropped, and the entries after them are still
        // read.
        if (colon == std::wstring::npos || colon == 0)
            continue;

        FileTypeEx& type = types.emplace_back();
        type.AddDescription(entry.substr(0, colon), /*showExtensions=*/true);
        for (const std::wstring& extension : Util::Tokens(entry.substr(colon + 1), L','))
            type.AddExtension_(extension);
    }
    return types;
}

// A strict "less than", as std::ranges::sort needs: two descriptions that differ only in case
// count as equal, and neither comes before the other.
bool describedBefore(const FileTypeEx& a, const FileTypeEx& b)
{
    return Util::Order(a.GetDescription(), b.GetDescription(), Util::StringOrder::kCollating,
                       Util::StringCase::kInsensitive) < 0;
}

bool anyHasExtension(const FileTypeList& types, const std::wstring& extension)
{
    const std::wstring sought = withoutLeadingDot(extension);
    return std::ranges::any_of(types, [&](const FileTypeEx& type) { return type.FindExtension(sought); });
}

} // namespace

void FileTypeEx::AddDescription(unsigned textId, bool showExtensions)
{
    AddDescription(Util::LoadStrW(GetResourceInstance(), textId), showExtensions);
}

void FileTypeEx::AddDescription(const char* text, bool showExtensions)
{
    AddDescription(Util::MakeWideString(text), showExtensions);
}

// Despite its name this replaces: a second call overwrites both the text and the flag.
void FileTypeEx::AddDescription(const std::wstring& text, bool showExtensions)
{
    m_description = text;
    m_showExtensions = showExtensions;
}

void FileTypeEx::AddExtension(unsigned textId)
{
    AddExtension_(Util::LoadStrW(GetResourceInstance(), textId));
}

void FileTypeEx::AddExtension(const char* text)
{
    AddExtension_(Util::MakeWideString(text));
}

void FileTypeEx::AddExtension_(const std::wstring& text)
{
    m_extensions.push_back(text);
}

// Duplicates are kept. The count is taken before the loop, so adding a type to itself ends: two
// extensions become four. Appending to a deque leaves references to its elements valid, so the
// text passed on survives the push.
void FileTypeEx::AddExtensions(const FileTypeEx& other)
{
    // By index, since `other` may be this type.
    for (std::size_t i = 0, count = other.m_extensions.size(); i < count; ++i)
        AddExtension_(other.m_extensions[i]);
}

std::wstring FileTypeEx::FullDescription() const
{
    // The flag affects only this text; OFNExtensionString lists the patterns either way.
    return m_showExtensions ? m_description + L" (" + patterns(L',') + L')' : m_description;
}

std::wstring FileTypeEx::OFNExtensionString() const
{
    return patterns(L';');
}

bool FileTypeEx::FindExtension(const std::wstring& extension) const
{
    // AllFiles is always built with exactly one extension, even if its text is empty, so front()
    // has an element to return.
    const std::wstring& allFiles = FileTypeCollection::AllFiles().GetExtensions().front();
    const std::wstring sought = withoutLeadingDot(extension);
    return std::ranges::any_of(m_extensions, [&](const std::wstring& known) {
        // Texts that could not be loaded are all empty, and must not pass for the all-files pattern.
        return (!allFiles.empty() && known == allFiles) || Util::EqualNoCase(known, sought);
    });
}

// Separators go only between patterns: "dwg" and "dws" with a semicolon give "*.dwg;*.dws". After
// the first round the text is never empty, because "*." is added even for an empty extension.
std::wstring FileTypeEx::patterns(wchar_t separator) const
{
    std::wstring joined;
    for (const std::wstring& extension : m_extensions) {
        if (!joined.empty())
            joined += separator;
        joined += L"*." + extension;
    }
    return joined;
}

// Lists and combined types are dropped together, since the combined ones hold copies of the lists'
// extensions and would otherwise keep the old texts.
void FileTypeCollection::Forget()
{
    m_drawings = m_images = m_dwfs = m_pdfs = m_pcgs = m_zkps = m_dgns = m_excels = m_dxes = m_qxmodels = {};
    m_allDgns = m_allImages = m_allDrawingsAndImages = m_allFiles = boost::none;
}

const FileTypeList& FileTypeCollection::Drawings()
{
    return Drawings2(/*firstOnly=*/false);
}

// Both variants fill the same list, so after a first call with firstOnly set, Drawings and
// IsDwgType also know just the one type. Either way the plain drawing type comes first, and
// AllDrawingsAndImages relies on that.
const FileTypeList& FileTypeCollection::Drawings2(bool firstOnly)
{
    if (firstOnly)
        return loadOnce(m_drawings, {{TextId::kDrawingDescription, {TextId::kDrawingExtension}}});
    return loadOnce(m_drawings, {{TextId::kDrawingDescription, {TextId::kDrawingExtension}},
                                 {TextId::kStandardsDescription, {TextId::kStandardsExtension}},
                                 {TextId::kTemplateDescription, {TextId::kTemplateExtension}},
                                 {TextId::kExchangeDescription, {TextId::kExchangeExtension}}});
}

const FileTypeList& FileTypeCollection::Images()
{
    // If the host's filter yields no types, the list stays empty and the next call asks the host
    // again.
    if (m_images.empty()) {
        m_images = parseImageFilter(FvxUtil::GetImageFilterString());
        std::ranges::sort(m_images, describedBefore);
    }
    return m_images;
}

const FileTypeList& FileTypeCollection::Dwfs()
{
    return loadOnce(m_dwfs, {{TextId::kDwfDescription, {TextId::kDwf, TextId::kDwfx}}});
}

const FileTypeList& FileTypeCollection::Pdfs()
{
    return loadOnce(m_pdfs, {{TextId::kPdfDescription, {TextId::kPdf}}});
}

const FileTypeList& FileTypeCollection::Pcgs()
{
    return loadOnce(m_pcgs, {{TextId::kCloudProjectDescription, {TextId::kCloudProjectExtension}},
                             {TextId::kCloudScanDescription, {TextId::kCloudScanExtension}},
                             {TextId::kIndexedCloudDescription, {TextId::kIndexedCloudExtension}},
                             {TextId::kCloudDataDescription, {TextId::kCloudDataExtension}}});
}

const FileTypeList& FileTypeCollection::Zkps()
{
    // These are the first two types of Pcgs, so an extension accepted by IsPointCloudExType is
    // accepted by IsPointCloudType too. Keep the two lists in step.
    return loadOnce(m_zkps, {{TextId::kCloudProjectDescription, {TextId::kCloudProjectExtension}},
                             {TextId::kCloudScanDescription, {TextId::kCloudScanExtension}}});
}

const FileTypeList& FileTypeCollection::Dgns()
{
    return loadOnce(m_dgns, {{TextId::kDgnDescription, {TextId::kDgn}}});
}

const FileTypeList& FileTypeCollection::Excels()
{
    return loadOnce(m_excels, {{TextId::kSpreadsheetDescription, {TextId::kXlsExtension, TextId::kXlsxExtension}}});
}

const FileTypeList& FileTypeCollection::Dxes()
{
    return loadOnce(m_dxes, {{TextId::kDataExtractionDescription, {TextId::kDataExtractionExtension}}});
}

const FileTypeList& FileTypeCollection::QXModels()
{
    return loadOnce(m_qxmodels, {{TextId::kModelDescription, {TextId::kModelExtension}},
                                 {TextId::kModelCacheDescription, {TextId::kModelCacheExtension}}});
}

const FileTypeEx& FileTypeCollection::AllDgns()
{
    // Holds the all-files pattern, so its FindExtension accepts any extension once that text is
    // loaded. IsDgnType therefore searches Dgns instead.
    return loadOnce(m_allDgns, {TextId::kAllDgnsDescription, {TextId::kAllFilesPattern}});
}

const FileTypeEx& FileTypeCollection::AllFiles()
{
    return loadOnce(m_allFiles, {TextId::kAllFilesDescription, {TextId::kAllFilesPattern}});
}

const FileTypeEx& FileTypeCollection::AllImages()
{
    // Merged from Images instead of from numbered texts, so loadOnce does not fit; the extensions
    // follow the sorted order of that list.
    if (!m_allImages)
        m_allImages = merged(TextId::kAllImagesDescription, Images());
    return *m_allImages;
}

const FileTypeEx& FileTypeCollection::AllDrawingsAndImages()
{
    if (!m_allDrawingsAndImages) {
        // A copy, so that the type pushed to the front does not end up in the cached image list.
        // Only the first drawing type is added; standards, template and exchange files are left
        // out.
        FileTypeList types = Images();
        types.push_front(Drawings().front());
        m_allDrawingsAndImages = merged(TextId::kAllDrawingsAndImagesDescription, types);
    }
    return *m_allDrawingsAndImages;
}

// Like the tests below, this judges by the extension alone, and builds the list if it is not there
// yet.
bool FileTypeCollection::IsDwgType(const std::wstring& extension)
{
    return anyHasExtension(Drawings(), extension);
}

bool FileTypeCollection::IsImgType(const std::wstring& extension)
{
    return anyHasExtension(Images(), extension);
}

bool FileTypeCollection::IsDwfType(const std::wstring& extension)
{
    return anyHasExtension(Dwfs(), extension);
}

bool FileTypeCollection::IsPdfType(const std::wstring& extension)
{
    return anyHasExtension(Pdfs(), extension);
}

bool FileTypeCollection::IsDgnType(const std::wstring& extension)
{
    return anyHasExtension(Dgns(), extension);
}

bool FileTypeCollection::IsPointCloudType(const std::wstring& extension)
{
    return anyHasExtension(Pcgs(), extension);
}

bool FileTypeCollection::IsPointCloudExType(const std::wstring& extension)
{
    return anyHasExtension(Zkps(), extension);
}

bool FileTypeCollection::IsQXModelType(const std::wstring& extension)
{
    return anyHasExtension(QXModels(), extension);
}

std::wstring FileTypeCollection::OFNFilterString(const FileTypeList& types)
{
    std::wstring filter;
    // The NULs are added as characters, because a literal holding just a NUL would append nothing.
    // One type "Drawing" with "dwg" gives "Drawing (*.dwg)", NUL, "*.dwg", NUL, and the final NUL.
    // Pass the result on with its length: a copy made from the bare pointer stops at the first
    // NUL.
    for (const FileTypeEx& type : types)
        filter += type.FullDescription() + L'\0' + type.OFNExtensionString() + L'\0';
    return filter + L'\0';
}

std::wstring FileTypeCollection::OFNFilterStringT(const FileTypeList& types)
{
    return OFNFilterString(types);
}

} // namespace Filters
