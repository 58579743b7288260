/*
 * Builds full paths with "/" from saved ones and asks the file system about them. Lookups run
 * through findStampedFile, which tries the path against the given folder and then its bare file
 * name in each folder of a shared project path. That list is filled by
 * addPathToCurrentProjectPath, searched in the order of adding, and emptied by clearProjectPath.
 */
#include "core/Disk.h"

#include "core/Document.h"
#include "core/Lasting.h"
#include "core/Objects.h"
#include "core/TestHooks.h"

#include <korvel/Files.h>

#include <QDir>

#include <sys/stat.h>

namespace korvel {
namespace {

constexpr wchar_t kSeparators[] = L"/\\";

struct ProjectPath : std::vector<KvString> {};

// Appends the steps of `path` to `result`, which ends with a separator before and after.
void appendSteps(std::wstring_view path, std::size_t rootLength, KvString& result)
{
    while (!path.empty()) {
        const std::wstring_view step = path.substr(0, path.find_first_of(kSeparators));
        // The last step may have no separator after it, and the limit keeps the cut within the
        // text.
        path.remove_prefix(std::min(step.size() + 1, path.size()));
        if (step == L"..") {
            // Drops the last step: in "/a/b/" the search from index 3 finds the separator at 2,
            // which leaves "/a/". At the root ".." changes nothing.
            if (result.size() > rootLength)
                result.resize(result.rfind(L'/', result.size() - 2) + 1);
        } else if (!step.empty() && step != L".") {
            result.append(step).push_back(L'/');
        }
    }
}

} // namespace

bool isUrl(std::wstring_view path)
{
    const std::size_t schemeEnd = path.find_first_of(L":/\\.");
    return schemeEnd != path.npos && schemeEnd > 1 && path.substr(schemeEnd).starts_with(L"://");
}

KvString fullPath(const KvString& path, const KvString& folder)
{
    if (isUrl(path))
        return path;

    const bool relative = PathIsRelative(path.c_str());
    const std::wstring_view start = relative ? folder : path;
    // A drive is kept in front of the root. "..\x.png" against "C:/a/b/" starts as "C:/", grows to
    // "C:/a/b/", falls back to "C:/a/" and ends as "C:/a/x.png".
    const std::size_t driveLength = start.size() > 1 && start[1] == L':' && start[0] != L'/' ? 2 : 0;
    KvString result(start.substr(0, driveLength));
    result += L'/';
    const std::size_t rootLength = result.size();
    appendSteps(start.substr(driveLength), rootLength, result);
    if (relative)
        appendSteps(path, rootLength, result);
    // appendSteps leaves a separator at the end. It is taken off for a file, but stays for the
    // root and for a path that itself ends with one or is empty.
    if (result.size() > rootLength && !fileNameOf(path).empty())
        result.pop_back();
    return result;
}

KvString folderOf(const KvString& path)
{
    // Without a separator the search gives npos, and adding 1 wraps to 0: the folder is empty, and
    // in fileNameOf the whole path is the name.
    return path.substr(0, path.find_last_of(kSeparators) + 1);
}

KvString fileNameOf(const KvString& path)
{
    return path.substr(path.find_last_of(kSeparators) + 1);
}

KvString extensionOf(const KvString& path)
{
    // Separators are searched for too, so that the dot in "a.b/c" is not taken for the start of an
    // extension.
    const std::size_t mark = path.find_last_of(L"./\\");
    return mark != path.npos && path[mark] == L'.' ? path.substr(mark + 1) : KvString();
}

bool hasExtensionIn(const KvString& path, std::wstring_view extensions)
{
    const QString extension = toQt(inCapitals(extensionOf(path)));
    // The empty case is tested apart because splitting an empty list yields one empty item, which
    // would match.
    return !extension.isEmpty() && toQt(extensions).split(u',').contains(extension);
}

KvString processFolder()
{
    return fullPath(QDir::currentPath().toStdWString() + L'/', {});
}

KvString currentFolder()
{
    const KvApDocument* document = currentDocument();
    return document ? document->database()->imp().folder : processFolder();
}

std::optional<FileStamp> stampOf(const KvString& fullPath)
{
    ++callCounts().fileChecks;
    struct stat file {};
    // Paths that do not start at "/", such as those with a drive, are not looked up. A null
    // character is refused because stat would read just the part before it.
    if (!fullPath.starts_with(L'/') || fullPath.find(L'\0') != fullPath.npos ||
        ::stat(kvutToUtf8(fullPath).c_str(), &file) != 0)
        return std::nullopt;
    return FileStamp{file.st_dev,          file.st_ino,  file.st_mtim.tv_sec,
                     file.st_mtim.tv_nsec, file.st_size, S_ISREG(file.st_mode)};
}

std::optional<FoundFile> findStampedFile(const KvString& savedPath, const KvString& folder)
{
    if (savedPath.empty())
        return std::nullopt;
    if (KvString path = fullPath(savedPath, folder); const std::optional<FileStamp> stamp = stampOf(path))
        return FoundFile{std::move(path), *stamp};
    for (const KvString& searched : lasting<ProjectPath>())
        if (KvString path = fullPath(fileNameOf(savedPath), searched);
            const std::optional<FileStamp> stamp = stampOf(path))
            return FoundFile{std::move(path), *stamp};
    return std::nullopt;
}

KvString findFile(const KvString& savedPath, const KvString& folder)
{
    std::optional<FoundFile> found = findStampedFile(savedPath, folder);
    return found ? std::move(found->path) : KvString();
}

void clearProjectPath()
{
    lasting<ProjectPath>().clear();
}

} // namespace korvel

void addPathToCurrentProjectPath(const wchar_t* folder)
{
    using namespace korvel;
    ProjectPath& folders = lasting<ProjectPath>();
    // A folder already listed is not added again, so it keeps its first place in the search order.
    if (KvString full = fullPath(folder, currentFolder()); std::ranges::find(folders, full) == folders.end())
        folders.push_back(std::move(full));
}
