#include "hostdb/XrefPath.h"

#include "hostdb/Kvdb.h"
#include "hostdb/Kved.h"
#include "hostdb/PathKinds.h"
#include "hostdb/XrefGraph.h"
#include "hostdb/XrefGraphWalk.h"
#include "model/Path.h"
#include "model/Strings.h"

#include <algorithm>

namespace FvxUtil {

namespace {

using BlockPointer = KvDbObjectPointer<KvDbBlockTableRecord>;

constexpr std::wstring_view kSeparators = L"/\\";

// Such a path starts at the root of the drawing's folder. Two backslashes begin a network path instead.
bool isBackslashRooted(const std::wstring& path)
{
    return path.starts_with(L'\\') && !path.starts_with(L"\\\\");
}

bool needsFolder(const std::wstring& savedPath)
{
    return isBackslashRooted(savedPath) || !IsPathAbsolute(savedPath);
}

// `path` begins with "/" and ends with it, and still does afterwards unless `steps` ends with a name.
void appendSteps(std::wstring& path, std::wstring_view steps)
{
    while (!steps.empty()) {
        const std::size_t end = std::ranges::find_first_of(steps, kSeparators) - steps.begin();
        const std::wstring_view step = steps.substr(0, end);
        const bool isLast = end == steps.size();
        if (step == L"..") {
            // There is nothing above the root.
            if (path.size() > 1)
                path.resize(path.rfind(L'/', path.size() - 2) + 1);
        } else if (!step.empty() && step != L".") {
            path.append(step);
            if (!isLast)
                path += L'/';
        }
        steps.remove_prefix(isLast ? end : end + 1);
    }
}

// No file call accepts a backslash on such a file system, whichever separator the saved path has.
std::wstring resolveUnderSlashRoot(std::wstring_view drawingPath, const std::wstring& savedPath)
{
    std::wstring path;
    path.reserve(drawingPath.size() + savedPath.size());
    path += L'/';
    if (!isBackslashRooted(savedPath))
        appendSteps(path, drawingPath.substr(0, drawingPath.find_last_of(kSeparators) + 1));
    appendSteps(path, savedPath);
    return path;
}

// `drawingPath` is a drawing's file, or its folder with a separator at the end.
std::wstring resolve(const std::wstring& drawingPath, const std::wstring& savedPath)
{
    if (drawingPath.starts_with(L'/'))
        return resolveUnderSlashRoot(drawingPath, savedPath);
    if (isBackslashRooted(savedPath))
        return Util::Path::GetPathRoot(drawingPath) + savedPath.substr(1);

    const std::wstring folder = Util::Path::GetDirectoryName(drawingPath);
    std::wstring path = Util::CombineRelative(folder.empty() ? drawingPath : folder, savedPath);
    // The steps that are left would climb above the root.
    constexpr std::wstring_view kParentStep = L"\\..\\";
    for (auto step = path.find(kParentStep); step != path.npos; step = path.find(kParentStep, step))
        path.erase(step, kParentStep.size() - 1);
    return path;
}

const KvDbDatabase* readDatabaseOf(const KvDbBlockTableRecord* record)
{
    return record ? record->xrefDatabase(/*includeUnresolved=*/true) : nullptr;
}

// The database's own record of that name, for a record that lies in another database.
BlockPointer openCounterpart(const KvDbDatabase& database, const KvDbBlockTableRecord& record)
{
    if (record.database() == &database)
        return {};
    const KvDbObjectPointer<KvDbBlockTable> table(database.blockTableId(), KvDb::kRead);
    KvDbObjectId blockId;
    if (!table || table->getAt(record.name(), blockId, /*includeErased=*/true) != Korv::kOk)
        return {};
    return {blockId, KvDb::kRead, /*openErased=*/true};
}

// Where the record's saved path starts, with a separator at the end.
std::wstring startOfSavedPath(const KvDbBlockTableRecord& record)
{
    std::wstring folder = record.nestedPathFolder();
    if (folder.empty())
        kved::GetVar(SysVar::kDwgPrefix, folder);
    return folder;
}

} // namespace

std::wstring GetXrefPath(const KvDbDatabase& database, const KvDbBlockTableRecord* record,
                         const std::wstring* drawingPath, bool savedPathOnly)
{
    if (!record)
        return {};

    BlockPointer counterpart;
    if (!savedPathOnly) {
        if (const KvDbDatabase* read = readDatabaseOf(record))
            return kvdb::OriginalXrefFullPathFor(*read);
        counterpart = openCounterpart(database, *record);
        if (const KvDbDatabase* read = readDatabaseOf(counterpart.object()))
            return kvdb::OriginalXrefFullPathFor(*read);
    }

    if (!needsFolder(record->pathName()))
        return record->pathName();
    if (drawingPath)
        return resolve(*drawingPath, record->pathName());

    if (counterpart && !needsFolder(counterpart->pathName()))
        return counterpart->pathName();
    const KvDbBlockTableRecord& deciding = counterpart ? *counterpart : *record;
    return resolve(startOfSavedPath(deciding), deciding.pathName());
}

std::wstring GetXrefPath(const KvDbDatabase& database, const KvDbObjectId& blockId, bool openErased)
{
    return GetXrefPath(database, BlockPointer(blockId, KvDb::kRead, openErased).object());
}

KvDbObjectId GetXrefObjectId(const KvDbDatabase& database, const std::wstring& path)
{
    KvDbXrefGraph graph;
    GetXrefGraph(database, graph, /*includeGhosts=*/true);
    const std::wstring fileName = Util::Path::GetFileNameWithoutExtension(path);

    KvDbObjectId blockId;
    const auto hasPath = [&](const KvDbXrefGraphNode& node) {
        return &node != graph.rootNode() && node.xrefStatus() != KvDb::kNotXref &&
               XrefPathsMatch(database, path, &node, blockId);
    };
    const auto hasNameAndPath = [&](const KvDbXrefGraphNode& node) {
        return Util::EqualNoCase(node.name(), fileName) && hasPath(node);
    };
    return FindXrefNode(graph, hasNameAndPath) || FindXrefNode(graph, hasPath) ? blockId : KvDbObjectId();
}

bool XrefPathsMatch(const KvDbDatabase& database, const std::wstring& path, const KvDbXrefGraphNode* node,
                    KvDbObjectId& blockId)
{
    if (!node)
        return false;
    blockId = node->btrId();
    return !blockId.isNull() && Util::EqualNoCase(GetXrefPath(database, blockId, /*openErased=*/false), path);
}

} // namespace FvxUtil
