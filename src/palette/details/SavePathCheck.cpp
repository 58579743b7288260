/*
 * Decides whether a typed path may be stored, in three steps of which the first failure is the
 * answer: the file must exist, it must not be the open drawing, and its extension must fit the
 * reference's kind. A URL skips the first step, so its existence is not checked.
 */
#include "palette/details/SavePathCheck.h"

#include "hostdb/Filters.h"
#include "hostdb/Kved.h"
#include "hostdb/PathKinds.h"
#include "model/FileData.h"
#include "model/Strings.h"

#include <korvel/Files.h>
#include <korvel/Images.h>
#include <korvel/ui/Conversions.h>
#include <korvel/ui/Workspace.h>

#include <QStringList>

namespace {

constexpr std::size_t kLongestExtension = 256;

// A relative path becomes the full path of the file that it finds.
SavePathCheck checkFile(std::wstring& path)
{
    CVnUiPathname parsed;
    if (parsed.Parse(path, /*allowWildcards=*/false) != 0)
        return SavePathCheck::kBadPath;

    if (FvxUtil::IsPathAbsolute(path)) {
        bool isFolder = false;
        const bool exists = KvFileManager::fileExistsAtPath(wcharToNSString(path), &isFolder);
        // A folder counts as not found, even though something exists at that path.
        return exists && !isFolder ? SavePathCheck::kAccepted : SavePathCheck::kNotFound;
    }
    std::wstring found;
    if (kved::FindFile(path, found) != Korv::kResultNormal)
        return SavePathCheck::kNotFound;
    // The caller's copy is replaced, so the comparison with the open drawing and the extension
    // check both see the file that was found.
    path = found;
    return parsed.GetFilename().empty() ? SavePathCheck::kBadPath : SavePathCheck::kAccepted;
}

// Without its dot.
std::wstring extensionOf(const std::wstring& path)
{
    wchar_t extension[kLongestExtension]{};
    _wsplitpath_s(path.c_str(), nullptr, 0, nullptr, 0, nullptr, 0, extension, std::size(extension));
    // For "plan.dwg" the split gives ".dwg" and this returns "dwg"; a path without an extension
    // returns an empty text, which checkSavePathFor turns down.
    return extension[0] == L'.' ? extension + 1 : extension;
}

bool isImageExtension(const std::wstring& extension)
{
    const VnHostImageAppServices* services = getVnHostImageAppServices();
    // The host lists its image extensions in one text, separated by semicolons.
    const QStringList known = wcharToNSString(services ? services->fileExtensions(0) : L"").split(u';');
    return known.contains(wcharToNSString(extension), Qt::CaseInsensitive);
}

bool fitsKind(const std::wstring& extension, const Attachment::FileData* reference)
{
    // Without a known kind there is nothing to compare with, so every extension fits.
    if (!reference || !reference->IsFileTypeSet())
        return true;
    switch (reference->FileType()) {
    case Attachment::FileType::kHostDrawing:
    case Attachment::FileType::kDwg:
        return Filters::FileTypeCollection::IsDwgType(extension);
    case Attachment::FileType::kRasterImage:
        return isImageExtension(extension);
    case Attachment::FileType::kPdf:
        return Filters::FileTypeCollection::IsPdfType(extension);
    default:
        // DWF and DGN underlays, among others, come here and are not held to an extension.
        return true;
    }
}

} // namespace

SavePathCheck checkSavePathFor(std::wstring path, const Attachment::FileData* reference,
                               const Attachment::FileData* drawing)
{
    if (!FvxUtil::IsPathURL(path))
        if (const SavePathCheck file = checkFile(path); file != SavePathCheck::kAccepted)
            return file;
    // Tested before the extension, so choosing the open drawing for an image reports kOwnDrawing
    // and not kBadPath.
    if (drawing && equalButForCase(path, drawing->FullFileName()))
        return SavePathCheck::kOwnDrawing;

    const std::wstring extension = extensionOf(path);
    return !extension.empty() && fitsKind(extension, reference) ? SavePathCheck::kAccepted : SavePathCheck::kBadPath;
}

bool equalButForCase(const std::wstring& a, const std::wstring& b)
{
    return Util::Order(a, b, Util::StringOrder::kCollating, Util::StringCase::kInsensitive) == 0;
}
