// KrxUtil's functions on files and paths.
#include "hostdb/KrxUtil.h"

#include "hostdb/BlockTableRecord.h"
#include "hostdb/DocData.h"
#include "hostdb/DocManagerAdapter.h"
#include "hostdb/Kvdb.h"
#include "hostdb/Kved.h"
#include "hostdb/ModelessOperation.h"
#include "hostdb/Xref.h"
#include "model/FileData.h"

#include <korvel/Editor.h>
#include <korvel/Files.h>

#include <boost/core/noncopyable.hpp>

#include <array>

namespace KrxUtil {
namespace {

// The value of "REFPATHTYPE" that asks for relative paths.
constexpr short kRelativePaths = 1;

// Makes the host's calls work on another document, without activating it, for the length of a scope.
class CurrentDocumentScope : boost::noncopyable {
public:
    // The previous document is noted in the initializer list, before the switch in the body. Noted
    // any later, it would be the new document, and the destructor would restore nothing.
    CurrentDocumentScope(KvApDocManager& manager, KvApDocument* document)
        : m_manager(manager), m_previous(manager.curDocument())
    {
        makeCurrent(document);
    }
    ~CurrentDocumentScope() { makeCurrent(m_previous); }

private:
    void makeCurrent(KvApDocument* document)
    {
        m_manager.setCurDocument(document, KvAp::kUnlocked, /*activate=*/false);
    }

    KvApDocManager& m_manager;
    KvApDocument* m_previous;
};

// Raises a flag in the document's data and lowers it on every way out, exceptions included. Scopes
// on the same document must not nest, because the end of the inner one clears the flag for the
// outer one too.
class XrefUnlockScope : boost::noncopyable {
public:
    explicit XrefUnlockScope(const KvApDocument& document) : m_data(ovik_service::CDocData::Of(document))
    {
        m_data.SetXrefUnlockInProgress(true);
    }
    ~XrefUnlockScope() { m_data.SetXrefUnlockInProgress(false); }

private:
    ovik_service::CDocData& m_data;
};

KvApDocument* documentOfFile(const Util::AbsoluteFilePath& path)
{
    // The empty path names no file, so it is not that of a document without a name either.
    const KvApDocManager* manager = kvapDocManager();
    if (!manager || path.str().empty())
        return nullptr;

    // The first open document with an equal path wins. Null means either no match or no document
    // manager, and callers treat both as a file that is not open.
    for (KvApDocument* document : kvap::DocManagerAdapter(*manager))
        if (path == document->fileName())
            return document;
    return nullptr;
}

std::wstring localDirectory(const KvApDocument& document)
{
    CVnUiPathname file;
    if (file.Parse(document.fileName(), /*allowWildcards=*/false) != 0)
        return {};

    // An autosave file lies apart from the drawing that it stands for.
    KvString prefix;
    // When the host has no prefix to give, an autosave file falls through to its own folder, like
    // any other drawing.
    if (Util::EqualNoCase(file.GetExtension(), L"sv$") && kvedGetDocumentPrefixStr(document.database(), prefix))
        return prefix;
    return file.GetParent().GetFullPath();
}

bool storeSavedPath(const KvDbObjectId& blockId, const std::wstring& savedPath)
{
    // The pointer opened for writing lives only in this function, so it is gone before
    // ModifyXrefSavedPath goes on to reload the block.
    const KvDbObjectPointer<KvDbBlockTableRecord> block(blockId, KvDb::kWrite);
    return block && block->isFromExternalReference() &&
           FvxUtil::BlockTableRecord::SetPathName(*block, savedPath) == Korv::kOk;
}

} // namespace

std::wstring GetDrawingFileDirectory(const KvApDocument* document, bool& isRemote)
{
    // Returns before `isRemote` is written, so a caller that may pass null has to initialise it,
    // as getNewRelativeSavedPath does.
    if (!document)
        return {};

    constexpr std::size_t kUrlBufferSize = 1024;
    std::array<wchar_t, kUrlBufferSize> buffer{};
    const KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    isRemote = services && services->isRemoteFile(document->fileName(), buffer.data(), buffer.size());
    if (!isRemote)
        return localDirectory(*document);

    const std::wstring url = buffer.data();
    const std::size_t lastSlash = url.rfind(L'/');
    // The slash is kept: "site/a/b.dwg" has its last one at index 6, and the first 7 characters
    // give "site/a/". A URL without a slash gives an empty folder.
    return lastSlash == std::wstring::npos ? std::wstring() : url.substr(0, lastSlash + 1);
}

KvString getNewRelativeSavedPath(const KvDbObjectId& blockId, const KvString& savedPath, const KvString& fullPath)
{
    if (KvRxVariablesDictionary::getInt16(SysVar::kRefPathType, kRelativePaths) != kRelativePaths)
        return savedPath;

    // A drawing without a name has no folder to be relative to. The host is told to settle the
    // path later, and the given path is stored until then.
    if (!IsCurrentDwgNamed()) {
        kvedMarkForDelayXRefRelativePathResolve(blockId);
        return savedPath;
    }

    bool isRemote = false;
    const std::wstring folder = GetDrawingFileDirectory(kvapCurrentDocument(), isRemote);
    VnXREFString relativePath;
    // `fullPath` is what gets expressed relative to the current drawing's folder; `savedPath` is
    // only the answer when that fails.
    return AttachUtil::ConstructRelativePath(fullPath, folder, relativePath) ? relativePath : savedPath;
}

bool ModifyXrefSavedPath(KvApDocument& document, const KvDbObjectId& blockId, const std::wstring& savedPath,
                         const std::wstring& localName)
{
    // Held in a named local, so that the operation spans the storing, the reload and the refresh,
    // and ends on each return.
    const Pelvo::ModelessOperation operation(document, Pelvo::kExternalReferencesName, localName, /*keepUndo=*/true);
    // A reference that the person unloaded takes its new path and stays unloaded.
    const bool unloaded = FvxUtil::BlockTableRecord::Status(blockId) == KvDb::kUnloaded;
    if (!storeSavedPath(blockId, savedPath))
        return false;
    if (unloaded)
        return true;
    if (FvxUtil::Xref::Reload(blockId) != Korv::kOk)
        return false;

    // Queued text could be taken as input by a command that is still running, so the regeneration
    // is queued only for an idle document. It is not waited for: true means that the reload
    // worked, not that the drawing has been redrawn.
    if (document.isQuiescent())
        sendStringToExecute(document, L"_.regen", /*echo=*/true);
    else
        kvedPrompt({});
    return true;
}

Korv::ErrorStatus XOpenFile(const KvDbObjectId& blockId, const Util::AbsoluteFilePath& path)
{
    // Each mode uses only one of the arguments: the path in single-document mode, the block id
    // otherwise.
    return IsSDIMode() ? kved::SyncFileOpen(path.str()) : kvdb::OpenXrefFile(blockId, /*activate=*/true);
}

bool FileIsOpenInGUISaved(const Attachment::FileData& record, bool& saved)
{
    return FileIsOpenInGUISaved(record.AbsoluteFilePath(), saved);
}

bool FileIsOpenInGUISaved(const Util::AbsoluteFilePath& path, bool& saved)
{
    KvApDocument* document = documentOfFile(path);
    if (!document)
        return false;

    // "DBMOD" can be read for the current document only.
    const CurrentDocumentScope current(*kvapDocManager(), document);
    // This reads the found document, not the one that was current on entry; the scope switches
    // back on return. Since `saved` is only ever lowered, a caller can start with true and pass
    // the same variable for several files.
    if (isDocModified())
        saved = false;
    return true;
}

bool FileIsOpenInGUIReadOnly(const Attachment::FileData& record, bool& readOnly)
{
    // `readOnly` keeps the caller's value when the file is not open, so it means something only
    // when the answer is true.
    const KvApDocument* document = documentOfFile(record.AbsoluteFilePath());
    if (document)
        readOnly = document->isReadOnly();
    return document != nullptr;
}

Korv::ErrorStatus Xref::Unlock(const KvApDocument& document, const KvDbObjectId& blockId, bool force)
{
    KvEdXrefFileLock fileLock;
    int type = KvEdXrefFileLock::kNotHeld;
    fileLock.xloadctlType(type, blockId);
    // Without `force`, only a lock of type kHeldOpen is taken further. With it, even kNotHeld goes
    // on to lockFile, and the type is tested again afterwards.
    if (!force && type != KvEdXrefFileLock::kHeldOpen)
        return Korv::kNotAvailable;

    {
        // The inner block limits the flag to lockFile: it is lowered again before releaseFile
        // starts its reload.
        const XrefUnlockScope unlocking(document);
        fileLock.lockFile(type, blockId);
    }
    if (type == KvEdXrefFileLock::kNotHeld)
        return Korv::kNotAvailable;
    return fileLock.releaseFile(type, /*reload=*/true, /*quiet=*/true);
}

} // namespace KrxUtil
