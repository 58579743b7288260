/*
 * Answers path, file status and date calls with the host's own path helpers and Qt's date and URL
 * types. Paths from callers are made full against the current folder before stampOf() looks at the
 * disk. Text for a caller's buffer goes through copyIfFits(), and text that does not fit is
 * reported as a failure. CVnUiPathname holds one path, empty after a refused parse, and derives
 * its parent, name and extension from that on request.
 */
#include "core/Disk.h"

#include <korvel/Files.h>

#include <QDateTime>
#include <QUrl>

using namespace korvel;

namespace {

constexpr int kFailed = -1;

bool startsWithDrive(const wchar_t* path)
{
    const wchar_t letter = kvutToLower(path[0]);
    return letter >= L'a' && letter <= L'z' && path[1] == L':';
}

int writeText(const KvString& text, wchar_t* buffer, int size)
{
    // The result counts the terminating null, so a date such as 2000-01-31 gives 11, and 0 means
    // failure. The size is tested before it is converted to an unsigned type, where a negative one
    // would become huge.
    return size > 0 && copyIfFits(text, buffer, size) ? static_cast<int>(text.size()) + 1 : 0;
}

} // namespace

bool PathIsRelative(const wchar_t* path)
{
    return !path || (path[0] != L'/' && path[0] != L'\\' && !startsWithDrive(path));
}

bool PathFileExists(const wchar_t* path)
{
    return path && *path && stampOf(fullPath(path, currentFolder()));
}

int _wsplitpath_s(const wchar_t* path, wchar_t* drive, std::size_t driveSize, wchar_t* folder, std::size_t folderSize,
                  wchar_t* name, std::size_t nameSize, wchar_t* extension, std::size_t extensionSize)
{
    const std::wstring_view text = path ? path : L"";
    const std::size_t folderStart = path && startsWithDrive(path) ? 2 : 0;
    // Without a slash find_last_of() gives npos, which wraps to 0 when 1 is added; the drive then
    // sets the start, as in C:plan.dwg.
    const std::size_t nameStart = std::max(text.find_last_of(L"/\\") + 1, folderStart);
    const std::size_t dot = text.rfind(L'.');
    // A dot before the name belongs to a folder: a.b/plan has no extension.
    const std::size_t extensionStart = dot != text.npos && dot >= nameStart ? dot : text.size();

    const struct {
        std::wstring_view text;
        wchar_t* buffer;
        std::size_t size;
    } pieces[] = {{text.substr(0, folderStart), drive, driveSize},
                  {text.substr(folderStart, nameStart - folderStart), folder, folderSize},
                  {text.substr(nameStart, extensionStart - nameStart), name, nameSize},
                  {text.substr(extensionStart), extension, extensionSize}};
    // One piece too long for its buffer empties all the buffers, so a caller does not get part of
    // a path. The strict comparison leaves room for the terminating null.
    const bool fits =
        std::ranges::all_of(pieces, [](const auto& piece) { return !piece.buffer || piece.text.size() < piece.size; });
    for (const auto& piece : pieces)
        copyIfFits(fits ? piece.text : L"", piece.buffer, piece.size);
    return fits ? 0 : kFailed;
}

int GetDateFormat(unsigned, unsigned, const _SYSTEMTIME& time, wchar_t* buffer, int size)
{
    return writeText(ms_vswprintf(L"%04d-%02d-%02d", {time.year, time.month, time.day}), buffer, size);
}

int GetTimeFormat(unsigned, unsigned, const _SYSTEMTIME& time, wchar_t* buffer, int size)
{
    return writeText(ms_vswprintf(L"%02d:%02d:%02d", {time.hour, time.minute, time.second}), buffer, size);
}

_SYSTEMTIME CFileStatus::localModificationTime() const
{
    const QDateTime local = QDateTime::fromSecsSinceEpoch(modificationTime);
    const QDate date = local.date();
    const QTime time = local.time();
    const auto field = [](int value) { return static_cast<std::uint16_t>(value); };
    // Qt counts from Monday as 1 to Sunday as 7; the remainder makes Sunday 0, as _SYSTEMTIME has
    // it.
    return {field(date.year()), field(date.month()),  field(date.dayOfWeek() % 7), field(date.day()),
            field(time.hour()), field(time.minute()), field(time.second()),        0};
}

bool KvUt::GetFileStatus(const wchar_t* path, CFileStatus& status)
{
    if (!path || !*path)
        return false;
    KvString full = fullPath(path, currentFolder());
    const std::optional<FileStamp> stamp = stampOf(full);
    if (stamp)
        status = {stamp->seconds, stamp->size, std::move(full)};
    return stamp.has_value();
}

KvString KvUt::GetPathFromUrl(const KvString& url)
{
    return url.starts_with(L"file://") ? QUrl(toQt(url)).toLocalFile().toStdWString() : url;
}

int CVnUiPathname::Parse(const KvString& path, bool allowWildcards)
{
    CVnUiPathname folder;
    folder.m_path = currentFolder();
    return ParseRelative(path, folder, allowWildcards);
}

int CVnUiPathname::ParseRelative(const KvString& path, const CVnUiPathname& folder, bool allowWildcards)
{
    const bool refused = path.empty() || (!allowWildcards && path.find_first_of(L"*?") != path.npos);
    // A refused path also clears the one held before.
    m_path = refused ? KvString() : fullPath(path, folder.m_path);
    return refused ? kFailed : 0;
}

CVnUiPathname CVnUiPathname::GetParent() const
{
    CVnUiPathname parent;
    parent.m_path = folderOf(m_path.size() > 1 ? m_path.substr(0, m_path.size() - 1) : m_path);
    return parent;
}

KvString CVnUiPathname::GetBasename() const
{
    return fileNameOf(m_path);
}

KvString CVnUiPathname::GetFilename() const
{
    const KvString name = GetBasename();
    return name.substr(0, name.rfind(L'.'));
}

KvString CVnUiPathname::GetExtension() const
{
    return extensionOf(m_path);
}

bool CVnUiPathname::Exists() const
{
    return stampOf(m_path).has_value();
}

bool AttachUtil::ConstructRelativePath(const KvString& path, const KvString& folder, VnXREFString& relativePath)
{
    if (!path.starts_with(L'/') || !folder.starts_with(L'/'))
        return false;

    const KvString file = fullPath(path, {});
    const KvString base = fullPath(folder + L'/', {});
    const std::size_t alike = std::ranges::mismatch(file, base).in1 - file.begin();
    // The paths may part in the middle of a name, so the search goes back to the last shared
    // slash. Both start with a slash, so alike is at least 1.
    const std::size_t shared = file.rfind(L'/', alike - 1) + 1;
    KvString steps;
    for (const wchar_t character : std::wstring_view(base).substr(shared))
        if (character == L'/')
            steps += L"../";
    // From /work/b to /work/a/plan.dwg, /work/ is shared and one slash remains in the base, which
    // gives ../a/plan.dwg. A file below the folder itself gets ./ instead.
    relativePath = (steps.empty() ? L"./" : steps) + file.substr(shared);
    return true;
}
