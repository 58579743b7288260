// What the tests of the requests share: short ways to make records and to read lists of them.
#pragma once

#include "requests/AttachmentName.h"
#include "requests/KorvelChildren.h"
#include "requests/KorvelStatus.h"
#include "support/HostTest.h"

#include <korvel/Xrefs.h>

using Attachment::FileData;
using Records = std::vector<FileData>;
using Names = std::vector<std::wstring>;
namespace FileType = Attachment::FileType;
namespace Status = Pelvo::FileDataStatus;

// Adds to the host fixture what the request tests repeat: records by path, children and status by
// name, unloading, and a replacement for the host's graph.
class RequestTest : public HostTest {
protected:
    // The record knows its path only; a request has to find the type and the object.
    FileData recordOfFile(const std::string& name) const { return FileData(project.path(name)); }

    Records childrenOf(const KvString& blockName) const
    {
        FileData parent(blockId(blockName));
        return Request::KorvelChildren(parent, database());
    }

    // Works on a copy, so the caller's records do not get their names filled in.
    Names namesOf(Records records) const
    {
        Request::AttachmentName(document(), records);
        Names names;
        for (const FileData& record : records)
            names.push_back(record.DisplayName());
        return names;
    }

    Status::Value statusOf(KvDbObjectId id, int context = Request::kContextPalette) const
    {
        // A new record each time, so no earlier status can influence the answer.
        FileData record(id);
        Request::KorvelStatus(document(), record, context);
        return record.FileDataStatus();
    }

    void unload(const KvString& blockName) const
    {
        // Unloading changes the drawing and needs the document lock.
        const LockedForTest lock;
        ASSERT_EQ(kvedXrefUnload(blockName, true, nullptr), Korv::kOk);
    }

    // Has the mechanical edition's add-in build every graph from now on.
    static void installAddin(Korv::ErrorStatus (*build)(const KvDbDatabase*, KvDbXrefGraph&, bool),
                             int (*hasLock)(KvDbObjectId) = nullptr)
    {
        // A null function is still registered as a symbol, with a null address.
        korvel::installModule({.fileName = L"KvmAddin.krx",
                               .services = {L"KvmAddinService"},
                               .symbols = {{L"kvdbMechGetHostDwgXrefGraph", reinterpret_cast<void*>(build)},
                                           {L"hasLock", reinterpret_cast<void*>(hasLock)}}},
                              true);
    }

    // The host's graph, in which the last reference also attaches the first.
    static Korv::ErrorStatus buildCyclicGraph(const KvDbDatabase* database, KvDbXrefGraph& graph, bool)
    {
        const Korv::ErrorStatus status = kvdbGetHostDwgXrefGraph(database, graph, true, true);
        // Node 0 is the host, so node 1 is the first reference. With three references there are 4
        // nodes, and the edge runs from node 3 to node 1.
        graph.addEdge(graph.xrefNode(graph.numNodes() - 1), graph.xrefNode(1));
        return status;
    }
};
