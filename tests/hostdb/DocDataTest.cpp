#include "hostdb/DocData.h"
#include "hostdb/OvikTermXrefMap.h"
#include "support/HostTest.h"
#include "support/MemoryFiler.h"

#include <korvel/Xrefs.h>

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

namespace {

using Attachment::FileData;
using ovik_service::AutoEnableRequestCache;
using ovik_service::CDocData;
using ovik_service::RequestCache;

FileData named(std::uint64_t id, const wchar_t* name, Attachment::FileType::Enum type = Attachment::FileType::kDwg)
{
    FileData record(Attachment::FileIdentifier(KvDbObjectId(id), type));
    record.SetDisplayName(name);
    return record;
}

std::wstring cachedName(const KvApDocument& document, std::uint64_t id)
{
    const FileData* record = CDocData::Of(document).GetRequestCache().Find(named(id, L"").Identifier());
    return record ? record->DisplayName() : L"none";
}

using DocData = HostTest;

TEST_F(DocData, TheCacheLastsAsLongAsTheOutermostScopeOfItsDocument)
{
    const KvApDocument& other = *korvel::newDrawing();
    const KvApDocument& drawing = open();
    RequestCache::AddOrUpdateItem(drawing, named(1, L"too early"));
    EXPECT_EQ(cachedName(drawing, 1), L"none");
    {
        const AutoEnableRequestCache outer(drawing);
        RequestCache::AddOrUpdateItem(drawing, named(0, L"no id"));
        EXPECT_EQ(cachedName(drawing, 0), L"none");
        RequestCache::AddOrUpdateItem(drawing, named(1, L"first"));
        RequestCache::AddOrUpdateItem(other, named(1, L"elsewhere"));
        {
            const AutoEnableRequestCache inner(drawing);
            EXPECT_EQ(cachedName(drawing, 1), L"first");
            RequestCache::AddOrUpdateItem(drawing, named(1, L"second", Attachment::FileType::kPdf));
        }
        EXPECT_EQ(cachedName(drawing, 1), L"second");
        EXPECT_EQ(cachedName(other, 1), L"none");

        const AutoEnableRequestCache filled(drawing, {named(2, L"listed")});
        EXPECT_EQ(cachedName(drawing, 1), L"none");
        EXPECT_EQ(cachedName(drawing, 2), L"listed");
    }
    EXPECT_EQ(cachedName(drawing, 2), L"none");
    EXPECT_FALSE(CDocData::Of(drawing).GetRequestCache().Enabled());
}

TEST_F(DocData, OutlivesTheNoticeThatItsDocumentIsAboutToGoAndNoMore)
{
    struct Watcher : KvApDocManagerReactor {
        void documentToBeDestroyed(KvApDocument* document) override { seen = CDocData::Of(*document).IsInRefEdit(); }
        bool seen = false;
    } watcher;

    KvApDocument& closing = open();
    KvApDocument& staying = *korvel::newDrawing();
    CDocData::Of(closing).SetInRefEdit(true);
    CDocData::Of(staying).SetInRefEdit(true);
    EXPECT_EQ(CDocData::GetDocVars().document(CDocData::Of(staying)), &staying);
    EXPECT_EQ(CDocData::GetDocVars().document(CDocData()), nullptr);
    const boost::weak_ptr<const KvDbXrefGraph> heldByTheData = [&] {
        const auto graph = boost::make_shared<KvDbXrefGraph>();
        CDocData::Of(closing).GetRequestCache().SetLastXrefGraph(graph);
        return graph;
    }();

    CDocData::GetDocVars().documentDestroyed(staying.fileName().c_str()); // Never announced.
    kvapDocManager()->addReactor(&watcher);
    korvel::closeDrawing(&closing);
    kvapDocManager()->removeReactor(&watcher);

    EXPECT_TRUE(watcher.seen);
    EXPECT_TRUE(heldByTheData.expired());
    EXPECT_TRUE(CDocData::Of(staying).IsInRefEdit());
}

TEST_F(DocData, TogglingARefreshClearsOnlyItsOwnBit)
{
    CDocData data;
    data.SetUndoSetupMask(CDocData::kCustomObjErased | CDocData::kToggleRefreshRequired);
    EXPECT_TRUE(data.IsUndoSetupRefreshRequired() && data.IsUndoSetupToggleRefreshRequired());
    data.UndoSetupToggleRefresh();
    EXPECT_FALSE(data.IsUndoSetupRefreshRequired() || data.IsUndoSetupToggleRefreshRequired());
    EXPECT_TRUE(data.IsUndoSetupCustomObjErased());
}

class TermMap : public HostTest {
protected:
    using Names = OvikTermXrefMap::Names;
    using Entries = std::map<std::wstring, Names>;

    TermMap() : data(CDocData::Of(open())) { data.setUpUndo(); }

    template <class Change>
    void change(Change apply)
    {
        const LockedForTest lock;
        const KvDbObjectPointer<KvDbObject> object(data.TermXrefMapId(), KvDb::kWrite);
        ASSERT_TRUE(object);
        apply(dynamic_cast<OvikTermXrefMap&>(*object));
    }

    // Empties the map in the way that the document's data offers.
    Entries takeEntries()
    {
        const LockedForTest lock;
        Entries entries;
        for (int tries = 0; tries < 10 && !data.IsTermXrefMapEmpty(); ++tries) {
            std::wstring name;
            Names nested;
            data.GetBeginItemInTermXrefMap(name, nested);
            data.EraseItemInTermXrefMap(name);
            entries[name] = nested;
        }
        EXPECT_TRUE(data.IsTermXrefMapEmpty());
        return entries;
    }

    CDocData& data;
};

TEST_F(TermMap, LeavesTheDrawingUnmodified)
{
    EXPECT_TRUE(data.TermXrefMapId().isValid());
    EXPECT_FALSE(korvel::isModified(document()));
}

TEST_F(TermMap, KeepsEachNameOnce)
{
    change([](OvikTermXrefMap& map) {
        map.AddToMap(L"", L"Site");
        map.AddToMap(L"", L"Site");
        map.AddToMap(L"Site", Names{L"Trees"});
        map.AddToMap(L"Site", Names{L"Ignored"});
        map.UpdateMapWithSavedHostName(L"Main");
    });
    EXPECT_EQ(takeEntries(), (Entries{{L"Main", {L"Site"}}, {L"Site", {L"Trees"}}}));
}

TEST_F(TermMap, ClearsANameWithAllNestedInItEvenInACycle)
{
    change([](OvikTermXrefMap& map) {
        map.AddToMap(L"Main", Names{L"A", L"Kept"});
        map.AddToMap(L"A", L"B");
        map.AddToMap(L"B", Names{L"A", L"C"});
        map.AddToMap(L"Kept", L"D");
        map.ClearMapByParAndXrefName(L"No such parent", L"Kept");
        map.ClearMapByParAndXrefName(L"Main", L"A");
    });
    EXPECT_EQ(takeEntries(), (Entries{{L"Kept", {L"D"}}, {L"Main", {L"Kept"}}}));

    change([](OvikTermXrefMap& map) {
        map.AddToMap(L"A", L"A");
        map.ClearMapByXrefName(L"A");
    });
    EXPECT_TRUE(data.IsTermXrefMapEmpty());
}

TEST_F(TermMap, ReadsTheNamesItWroteAndStopsWhereAFileEnds)
{
    MemoryFiler filer;
    Names names;
    EXPECT_EQ(OvikTermXrefMap::writeXrefNameItem(filer, {L"A", L""}), Korv::kOk);
    EXPECT_EQ(OvikTermXrefMap::readXrefNameItem(filer, names), Korv::kOk);
    EXPECT_EQ(names, (Names{L"A", L""}));

    filer.items = {INT32_MAX, KvString(L"Only")};
    EXPECT_EQ(OvikTermXrefMap::readXrefNameItem(filer, names), Korv::kEndOfData);
    EXPECT_EQ(names, Names{L"Only"});
}

TEST_F(TermMap, OnceRegisteredTheHostCanMakeOne)
{
    OvikTermXrefMap::rxInit();
    const KvRxClass* registered = kvrxFindClass(L"OvikTermXrefMap");
    ASSERT_NE(registered, nullptr);
    const std::unique_ptr<KvRxObject> made(registered->traits().instantiate());
    EXPECT_EQ(made->isA(), registered);
    EXPECT_TRUE(made->isKindOf(KvDbObject::desc()));
}

} // namespace
