/*
 * Checks that requests made within one scope share a single graph of references, and that the
 * graph is built again once the drawing changes. The tests count the graphs and file checks made
 * by the host between two points, so a baseline has to be taken before the calls that matter.
 * Further tests cover scopes of two documents, the graph that the cache keeps without a scope, and
 * very wide and very deep graphs.
 */
#include "RequestTest.h"

#include "hostdb/DocData.h"
#include "requests/KorvelNestedChildren.h"
#include "requests/LocalStatus.h"
#include "requests/SharedGraphScope.h"

#include <boost/weak_ptr.hpp>

#include <algorithm>

namespace {

class SharedGraph : public RequestTest {
protected:
    // Returns how many graphs were built since the previous call and moves the mark forward. The
    // first call counts from the start, so tests make one call and drop its result.
    long graphsBuilt() { return korvel::callCounts().graphs - std::exchange(m_graphs, korvel::callCounts().graphs); }

    // Lists all below the top drawing, before and after it is unloaded, with one graph each time.
    void expectOneGraphForAllBelow(const KvString& top, std::size_t count)
    {
        // The first round ends by unloading the top drawing, so the second expects the same
        // records as orphaned. Each round has its own scope and therefore its own graph.
        for (const Status::Value status : {Status::kLoaded, Status::kOrphaned}) {
            const Request::SharedGraphScope scope(document());
            graphsBuilt();
            FileData root(blockId(top));
            Records records = Request::KorvelNestedChildren(root, document());
            // One request for each record, not one for the list, so only the shared graph can keep
            // the count at 1.
            for (FileData& record : records)
                Request::KorvelStatus(document(), record, Request::kContextPalette);

            EXPECT_EQ(records.size(), count);
            EXPECT_EQ(std::ranges::count(records, status, &FileData::FileDataStatus), std::ssize(records));
            EXPECT_EQ(graphsBuilt(), 1);
            if (status == Status::kLoaded)
                unload(top);
        }
    }

private:
    long m_graphs = 0;
};

TEST_F(SharedGraph, ServesEveryRequestUntilTheDrawingChanges)
{
    // Looking for a missing image opens it for writing, which is no change.
    project.writeDrawing("Site.dwg", R"("images": [{"name": "Lost", "path": "./Gone.png"}])");
    open(attaching({"Site"}));
    const auto statusOfSite = [this] {
        // Enabled anew for each call, so that the graph is what lasts from one call to the next.
        const ovik_service::AutoEnableRequestCache cache(document());
        namesOf(childrenOf(L"Site"));
        return statusOf(blockId(L"Site"));
    };

    // A weak pointer does not keep the graph alive, so it can show that the end of the scope
    // released it.
    boost::weak_ptr<Request::ReferenceGraph> graph;
    {
        const Request::SharedGraphScope scope(document());
        graphsBuilt();
        EXPECT_EQ(statusOfSite(), Status::kLoaded);
        EXPECT_EQ(statusOfSite(), Status::kLoaded);
        EXPECT_EQ(graphsBuilt(), 1);

        unload(L"Site");
        // The unload made the shared graph out of date; the old one would still say loaded.
        EXPECT_EQ(statusOfSite(), Status::kUnloaded);
        Request::KorvelChildren(document());
        graph = scope.graph();
    }
    EXPECT_TRUE(graph.expired());
}

TEST_F(SharedGraph, AMissingFileIsLookedForOnceUntilTheDrawingChanges)
{
    open(R"("xrefs": [{"name": "Site", "path": "./Site.dwg"}], "images": [{"name": "Lost", "path": "./Lost.png"}],
            "dataLinks": [{"name": "Costs", "path": "./Costs.xlsx"}])");
    Records records{FileData(definitionId(L"Lost")), FileData(definitionId(L"Costs"))};
    const Request::SharedGraphScope scope(document());
    // The first pass does look for both files, neither of which exists. The count is taken after
    // it, so the next two requests must add nothing.
    Request::AttachmentName(document(), records);

    const long fileChecks = korvel::callCounts().fileChecks;
    Request::AttachmentName(document(), records);
    Request::LocalStatus(document(), records);
    EXPECT_EQ(korvel::callCounts().fileChecks, fileChecks);

    project.writeImage("Lost.png");
    // The new file alone is not noticed. Unloading a reference, even an unrelated one, changes the
    // drawing and makes the request look again.
    unload(L"Site");
    Request::AttachmentName(document(), records);
    EXPECT_EQ(records[0].FullFileName(), project.path("Lost.png"));
}

TEST_F(SharedGraph, BelongsToOneDocument)
{
    const KvApDocument& empty = *korvel::newDrawing();
    open(attaching({"Site"}));
    const Request::SharedGraphScope outer(document());
    const Request::SharedGraphScope inner(empty);
    graphsBuilt();
    // Two rounds over two documents need 2 graphs; if the inner scope displaced the outer one
    // there would be more.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Request::KorvelChildren(document()).size(), 1U);
        EXPECT_EQ(Request::KorvelChildren(empty).size(), 0U);
    }
    EXPECT_EQ(graphsBuilt(), 2);
}

TEST_F(SharedGraph, WithoutAScopeEachRequestBuildsOneAndTheCacheKeepsTheLast)
{
    project.writeDrawing("Site.dwg", attaching({"Trees"}));
    open(attaching({"Site", "Roads"}));
    graphsBuilt();
    Records records = Request::KorvelNestedChildren(document());
    EXPECT_EQ(graphsBuilt(), 1);
    Request::KorvelStatus(document(), records, Request::kContextPalette);
    EXPECT_EQ(graphsBuilt(), 1);

    Request::KorvelChildren(document());
    ovik_service::RequestCache& cache = ovik_service::CDocData::Of(document()).GetRequestCache();
    ASSERT_TRUE(cache.LastXrefGraph());
    // The host, Site, Roads and Trees.
    EXPECT_EQ(cache.LastXrefGraph()->numNodes(), 4);
    // Enabling the cache drops the graph kept from before.
    const ovik_service::AutoEnableRequestCache batch(document());
    EXPECT_FALSE(cache.LastXrefGraph());
}

TEST_F(SharedGraph, ThirtyLayersOfDiamondsEndAtOnce)
{
    // Both drawings of a layer attach both of the next, so the paths double with each layer: 2^30,
    // over a billion, reach the last one. A walk that visits a drawing once meets just 60.
    constexpr int kLayers = 30;
    const auto layer = [](int n) { return attaching({"L" + std::to_string(n), "R" + std::to_string(n)}); };
    project.writeDrawing("Top.dwg", layer(1));
    for (int n = 1; n <= kLayers; ++n) {
        for (const char* side : {"L", "R"})
            project.writeDrawing(side + std::to_string(n) + ".dwg", n < kLayers ? layer(n + 1) : "");
    }
    open(attaching({"Top"}));
    expectOneGraphForAllBelow(L"Top", 2 * kLayers);
}

TEST_F(SharedGraph, SoDoesAChainOfTwoThousand)
{
    // Drawings 0 to 2000 make 2001 files, of which 2000 lie below the first. A walk that calls
    // itself for each level would need a very deep stack.
    constexpr int kDepth = 2000;
    for (int n = 0; n <= kDepth; ++n)
        project.writeDrawing(std::to_string(n) + ".dwg", n < kDepth ? attaching({std::to_string(n + 1)}) : "");
    open(attaching({"0"}));
    expectOneGraphForAllBelow(L"0", kDepth);
}

} // namespace
