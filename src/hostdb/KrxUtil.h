// Small functions over the host's editor, documents and application services. Those that read a system variable
// throw std::range_error when it has an unexpected type.
#pragma once

#include <korvel/Documents.h>

#include <string>

namespace Attachment {
class FileData;
}

namespace Util {
class AbsoluteFilePath;
class DateTime;
} // namespace Util

namespace KrxUtil {

// At the start of a queued line, these cancel a running command.
inline constexpr wchar_t kCancelCharacters[] = L"\x03\x03";

// Queues the text and a newline; the host runs the line once it is idle.
void sendStringToExecute(KvApDocument& document, const std::wstring& text, bool echo);
// Plain text: a "%" in it is printed as it stands.
void PrintString(const std::wstring& text);
void PrintLine(const std::wstring& text);

// Of the current document.
bool isDocModified();
bool isDocModified(short dbmod);
bool isDocTitled();
bool IsSDIMode();

std::wstring FileName(const KvApDocument& document);
// Null when the database belongs to no open document.
KvApDocument* GetDocFromDb(const KvDbDatabase* database);
// Falls back to the current document, so it is null only when there is none.
KvApDocument* GetDocFromDb(const KvDbDatabase& database);
// Whether a reference of the database's document, or of the current one for null, is being edited in place.
bool IsInRefEditState(const KvDbDatabase* database);
// Whether the DGN import module is loaded or could be.
bool IsDGNPartiallySupported();
Util::DateTime ToDateTime(const KvDbDate& date);

// Ends with a separator; for the local copy of a remote file it is the folder of the URL. Empty when there is none.
std::wstring GetDrawingFileDirectory(const KvApDocument* document, bool& isRemote);
// The path to store for a drawing reference: relative when the host is set to that, and otherwise `savedPath`.
// In a drawing without a name, the reference is marked to become relative once it has one.
KvString getNewRelativeSavedPath(const KvDbObjectId& blockId, const KvString& savedPath, const KvString& fullPath);
// Stores the path and reloads the reference. When only the reload fails, the path stays stored.
bool ModifyXrefSavedPath(KvApDocument& document, const KvDbObjectId& blockId, const std::wstring& savedPath,
                         const std::wstring& localName);
// Opens a referenced drawing as a document.
Korv::ErrorStatus XOpenFile(const KvDbObjectId& blockId, const Util::AbsoluteFilePath& path);

// Whether the file is open in the host. `saved` is cleared when it has unsaved changes, and never set.
bool FileIsOpenInGUISaved(const Attachment::FileData& record, bool& saved);
bool FileIsOpenInGUISaved(const Util::AbsoluteFilePath& path, bool& saved);
bool FileIsOpenInGUIReadOnly(const Attachment::FileData& record, bool& readOnly);

namespace Xref {
// Releases the host's lock on a referenced file; Korv::kNotAvailable when there is none to release.
Korv::ErrorStatus Unlock(const KvApDocument& document, const KvDbObjectId& blockId, bool force);
} // namespace Xref

// These do nothing on this platform: the key is null and the value empty.
using ProfileKey = void*;
void sendLispCommand(KvApDocument& document, std::wstring format, ...);
void CmdLineSetFocus();
ProfileKey GetAddinProfilesKey(const std::wstring& name, bool create);
std::wstring GetProfileValue(ProfileKey key, const std::wstring& name);
void SetProfileValue(ProfileKey key, const std::wstring& name, const std::wstring& value);

} // namespace KrxUtil
