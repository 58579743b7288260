/*
 * Checks the status given to a reference, together with its type, path and newest copies. The
 * larger fixture describes its references once and derives from that both the main drawing and the
 * expected listing, then compares the listing as a whole, also while calls of the host fail in
 * turn. The smaller tests cover what one drawing cannot hold at the same time: read errors,
 * ancestors unloaded one by one, cycles, unusable objects and other open drawings.
 */
#include "RequestTest.h"

#include "requests/KorvelNestedChildren.h"
#include "requests/MostRecent.h"

#include <korvel/Editor.h>

namespace {

using namespace Pelvo::FileDataStatus;
using namespace Attachment::FileType;

// Every kind of reference in every status that a drawing file can bring about. Only "Öffentlich" may be read.
class EveryStatus : public RequestTest {
protected:
    EveryStatus()
    {
        // Both folders get the same files, so a blocked reference differs from a readable one by
        // its folder alone. The space and the non-ASCII letter also put the conversion of paths to
        // the test.
        for (const std::string folder : {"Öffentlich/", "Private/"}) {
            project.writeDrawing(folder + "Leaf.dwg");
            project.writeImage(folder + "A b.png");
            project.writePdf(folder + "A b.pdf");
            // These only have to exist. Junk.dwg is there but cannot be read as a drawing, which
            // leads to kUnresolved.
            for (const char* opaque : {"A b.dwf", "A b.dgn", "A b.xlsx", "Junk.dwg"})
                project.write(folder + opaque);
        }
        project.writeDrawing("Öffentlich/Parent.dwg", attaching({"Leaf"}));
        project.writeDrawing("Öffentlich/Site.dwg", R"("images": [{"name": "Aerial", "path": "./A b.png"}],
            "underlays": [{"kind": "pdf", "name": "Survey", "path": "./A b.pdf", "item": "1"}],
            "model": [{"image": "Aerial"}, {"pdf": "Survey"}])");

        // These three come from attached drawings and not from the main one, so they are expected
        // without being added to it. Leaf is orphaned by the unloading of Parent further down.
        expect(L"Site|Aerial", kRasterImage, "Öffentlich/A b.png", kLoaded, 3);
        expect(L"Site|Survey", kPdf, "Öffentlich/A b.pdf", kLoaded, 3);
        expect(L"Leaf", kDwg, "Öffentlich/Leaf.dwg", kOrphaned, 2);

        add(kDwg, "Site", "Öffentlich/Site.dwg", kLoaded, 3);
        add(kDwg, "Parent", "Öffentlich/Parent.dwg", kUnloaded, 2);
        // A missing drawing is expected with bits 2, whereas a missing image or underlay has 0.
        add(kDwg, "Missing", "Öffentlich/Gone.dwg", kNotFound, 2);
        add(kDwg, "Junk", "Öffentlich/Junk.dwg", kUnresolved, 2);
        add(kDwg, "Blocked", "Private/Leaf.dwg", kReadAccessDenied, 2);
        // An unused drawing is still in memory and gets 3; an unused image or underlay gets 2.
        add(kDwg, "Unused", "Öffentlich/Leaf.dwg", kUnreferenced, 3);

        for (const auto type : {kRasterImage, kDwf, kDgn, kPdf}) {
            const std::string kind = entityKey(type);
            // The key of an underlay is also its extension, as in "A b.pdf"; only the image needs
            // one of its own.
            const std::string file = "A b." + (type == kRasterImage ? "png" : kind);
            add(type, kind + " loaded", "Öffentlich/" + file, kLoaded, 3);
            add(type, kind + " unloaded", "Öffentlich/" + file, kUnloaded, 2, R"(, "unloaded": true)");
            add(type, kind + " missing", "Öffentlich/Gone/" + file, kNotFound, 0);
            add(type, kind + " blocked", "Private/" + file, kAccessDenied, 2);
            add(type, kind + " unused", "Öffentlich/" + file, kUnreferenced, 2);
        }

        // Gives the link a date relative to the file's own. With 0 the two are equal and the link
        // is up to date; 1 second older is enough for kNeedsReloading.
        const auto dated = [this](int secondsAgo) {
            return R"(, "date": )" + std::to_string(project.modificationTime("Öffentlich/A b.xlsx") - secondsAgo);
        };
        add(kDataLink, "link loaded", "Öffentlich/A b.xlsx", kLoaded, 1, dated(0));
        add(kDataLink, "link stale", "Öffentlich/A b.xlsx", kNeedsReloading, 1, dated(1));
        add(kDataLink, "link missing", "Öffentlich/Gone.xlsx", kNotFound, 1);
        add(kDataLink, "link blocked", "Private/A b.xlsx", kUnresolved, 1);
        add(kDataLink, "link unused", "Öffentlich/A b.xlsx", kUnreferenced, 1);
        add(kDataExtractionLink, "extraction", "Öffentlich/A b.xlsx", kLoaded, 1, R"(, "extraction": true)");

        // Access is restricted after the files are written and before the drawing opens, so the
        // blocked references fail when they are first loaded.
        korvel::restrictAccess();
        korvel::grantAccess(project.path("Öffentlich"));
        // Joins the collected lists into keys of the form "images": [{...}, {...}], separated by
        // commas.
        std::string keys;
        for (const auto& [list, entries] : m_lists)
            keys += (keys.empty() ? "\"" : ", \"") + list + "\": [" + entries + "]";
        open(keys);
        unload(L"Parent");
        // Follows the unload, which changes the drawing, because the tests below expect an
        // unmodified one to start from.
        savedText();
    }

    // "type, path, status, bits" by name.
    using Listing = std::map<std::wstring, std::string>;

    Listing list() const
    {
        Records records = Request::KorvelNestedChildren(document());
        Request::AttachmentName(document(), records);
        Request::MostRecent(nullptr, document(), records, Request::kContextPalette);
        Listing listing;
        // Appends, so a name that is listed twice gets a doubled text and fails the comparison.
        for (const FileData& r : records)
            listing[r.DisplayName()] += facts(r.FileType(), r.FullFileName(), r.FileDataStatus(), r.MostRecent());
        return listing;
    }

    Listing expected;

private:
    static std::string entityKey(Enum type)
    {
        // Types without an entry, such as both kinds of data link, give an empty string, and add()
        // relies on that to recognise them.
        return std::map<Enum, std::string>{
            {kDwg, "insert"}, {kRasterImage, "image"}, {kDwf, "dwf"}, {kDgn, "dgn"}, {kPdf, "pdf"}}[type];
    }

    // Both sides of the comparison are built here, so a failed check prints all four facts at
    // once.
    static std::string facts(Enum type, const std::wstring& path, Value status, int bits)
    {
        return (testing::Message() << type << ", " << path << ", " << status << ", " << bits).GetString();
    }

    void expect(const std::wstring& name, Enum type, const std::string& file, Value status, int bits)
    {
        // Of the files that are nowhere, only a drawing has the path where it should be.
        expected[name] = facts(type, status == kNotFound && type != kDwg ? L"" : project.path(file), status, bits);
    }

    void append(const std::string& list, const std::string& keys)
    {
        // Two calls with a and b leave "{a}, {b}", ready to be put between brackets.
        m_lists[list] += (m_lists[list].empty() ? "{" : ", {") + keys + "}";
    }

    // Enters one reference on both sides: its facts into the expected listing and its keys into
    // the drawing. Further keys must begin with a comma, since they are appended directly after
    // the path.
    void add(Enum type, const std::string& name, const std::string& file, Value status, int bits,
             const std::string& moreKeys = "")
    {
        expect(kvutFromUtf8(name), type, file, status, bits);
        const std::string kind = entityKey(type);
        const std::string keys = R"("name": ")" + name + R"(", "path": "./)" + file + '"' + moreKeys;
        if (type == kDwg || type == kRasterImage || kind.empty())
            append(type == kDwg ? "xrefs" : type == kRasterImage ? "images" : "dataLinks", keys);
        else
            append("underlays", R"("kind": ")" + kind + R"(", "item": "1", )" + keys);
        // What is to be unreferenced gets no entity in the model. Data links are used through a
        // table, as in "table": ["link loaded"], and the others through an entity, as in "pdf":
        // "pdf loaded".
        if (status != kUnreferenced)
            append("model", kind.empty() ? R"("table": [")" + name + "\"]" : '"' + kind + "\": \"" + name + '"');
    }

    // The text of the entries so far, by the name of their list.
    std::map<std::string, std::string> m_lists;
};

TEST_F(EveryStatus, IsListedWithoutChangingTheDrawing)
{
    // Taken before the listing, because looking for a missing image opens it for writing and that
    // must not count as a change.
    const auto changes = database().changeCount();
    Listing listing = list();
    // Finds surplus entries, and has to come before the loop, where a missing name would be added
    // as an empty text.
    EXPECT_EQ(listing.size(), expected.size());
    for (const auto& [name, facts] : expected)
        EXPECT_EQ(listing[name], facts) << name;

    EXPECT_FALSE(korvel::isModified(document()));
    EXPECT_EQ(database().changeCount(), changes);
}

TEST_F(EveryStatus, IsListedWithNothingLeftOpenWhicheverCallOfTheHostFails)
{
    // Repeats the listing with the first call failing, then the second and so on, until a run ends
    // without reaching the planned failure. The plan is a function, so that the same loop serves
    // errors, exceptions and locks.
    const auto failInTurn = [this](auto plan) {
        int call = 0;
        do {
            plan(++call);
            try {
                // The result is ignored, as a failed call may shorten it; only an injected
                // exception may come out.
                list();
            } catch (const korvel::InjectedException&) {
            }
            ASSERT_EQ(korvel::idleCheck(), std::vector<std::string>()) << "call " << call;
        } while (korvel::stopFailing());
        // More than one round means that at least one planned failure was really reached.
        EXPECT_GT(call, 1);
    };
    failInTurn([](int call) { korvel::failNth(korvel::Call::kOpen, call); });
    failInTurn([](int call) { korvel::throwAtNth(korvel::Call::kOpen, call); });
    failInTurn([](int call) { korvel::failNth(korvel::Call::kLock, call); });

    // With nothing failing any more the listing is complete again, so the failures left no wrong
    // facts behind.
    EXPECT_TRUE(list() == expected);
    EXPECT_FALSE(korvel::isModified(document()));
}

TEST_F(EveryStatus, FollowsTheContextNumber)
{
    // The palette's context calls the same drawing orphaned, as its parent is unloaded.
    EXPECT_EQ(statusOf(blockId(L"Leaf"), Request::kContextNoOrphanTest), kUnreferenced);
    // This context leaves a drawing's status alone but makes images and underlays orphaned, even
    // the one whose file is missing.
    EXPECT_EQ(statusOf(blockId(L"Site"), Request::kContextOrphanedParent), kLoaded);
    for (const wchar_t* name : {L"image loaded", L"pdf loaded", L"dgn missing"}) {
        FileData record(definitionId(name));
        Request::KorvelStatus(document(), record, Request::kContextOrphanedParent);
        EXPECT_EQ(record.FileDataStatus(), kOrphaned) << name;
        EXPECT_FALSE(record.InMemory());
    }

    // Without this module a DGN underlay is unresolved in either context, while DWF is not
    // affected.
    korvel::uninstallModule(L"KvDgnIO.fvx");
    EXPECT_EQ(statusOf(definitionId(L"dgn loaded")), kUnresolved);
    EXPECT_EQ(statusOf(definitionId(L"dgn loaded"), Request::kContextOrphanedParent), kUnresolved);
    EXPECT_EQ(statusOf(definitionId(L"dwf loaded")), kLoaded);
}

using ReferenceStatus = RequestTest;

TEST_F(ReferenceStatus, SaysWhyADrawingCouldNotBeRead)
{
    project.writeDrawing("Site.dwg");
    open(attaching({"Site"}));
    // Pairs the error that the host's load returns with the status that is expected for it.
    const std::pair<int, Value> cases[] = {{1, kReadFailure16},
                                           {434, kReadFailure17},
                                           {190, kReadFailure18},
                                           {73, kReadAccessDenied},
                                           {500, kReadFailure20}};
    for (const auto& [substatus, status] : cases) {
        const LockedForTest lock;
        // Makes the very next load fail, which is the one of the reload below; its own result is
        // of no interest.
        korvel::failNth(korvel::Call::kLoad, 1, static_cast<Korv::ErrorStatus>(substatus));
        kvedXrefReload(L"Site", true, nullptr);
        EXPECT_EQ(statusOf(blockId(L"Site")), status);
    }
}

TEST_F(ReferenceStatus, OfANestedDrawingFollowsAllItsAncestors)
{
    project.writeDrawing("Left.dwg", attaching({"Core"}));
    project.writeDrawing("Right.dwg", attaching({"Core"}));
    project.writeDrawing("Core.dwg", attaching({"Stair"}));
    project.writeDrawing("Stair.dwg");
    project.writeDrawing("Spare.dwg", attaching({"Below"}));
    project.writeDrawing("Below.dwg");
    open(R"("xrefs": [{"name": "Left", "path": "./Left.dwg"}, {"name": "Right", "path": "./Right.dwg"},
                      {"name": "Spare", "path": "./Spare.dwg"}, {"name": "Gone", "path": "./Gone.dwg"}],
            "model": [{"insert": "Left"}, {"insert": "Right"}])");

    // Spare is loaded but not inserted, and what lies below it counts as unreferenced too.
    EXPECT_EQ(statusOf(blockId(L"Below")), kUnreferenced);
    EXPECT_EQ(statusOf(blockId(L"Gone")), kNotFound) << "although nothing attaches it";
    unload(L"Left");
    // Stair is still reached through Right and Core; one loaded path is enough.
    EXPECT_EQ(statusOf(blockId(L"Stair")), kLoaded);
    unload(L"Right");
    EXPECT_EQ(statusOf(blockId(L"Core")), kOrphaned);
    // Core itself was not unloaded, so the answer has to come from the drawings further up.
    EXPECT_EQ(statusOf(blockId(L"Stair")), kOrphaned);
}

TEST_F(ReferenceStatus, EndsOnACycleAndTakesTheAddinsLockForAChange)
{
    project.writeDrawing("Outer.dwg", attaching({"Inner"}));
    project.writeDrawing("Inner.dwg");
    open(R"("xrefs": [{"name": "Outer", "path": "./Outer.dwg"}])");
    // The graph gets an edge from Inner back to Outer, so a search for ancestors could go round
    // for ever. The second function reports a lock for whatever object it is asked about.
    installAddin(buildCyclicGraph, [](KvDbObjectId) { return 1; });

    EXPECT_EQ(statusOf(blockId(L"Inner")), kUnreferenced);
    unload(L"Outer");
    FileData inner(blockId(L"Inner"));
    Request::KorvelStatus(document(), inner, Request::kContextPalette);
    EXPECT_EQ(inner.FileDataStatus(), kOrphaned);
    // Nothing edited Inner; the add-in's lock alone makes it count as modified.
    EXPECT_TRUE(inner.Modified());
}

TEST_F(ReferenceStatus, OfAnObjectThatCannotBeUsed)
{
    project.writeImage("a.png");
    project.writePdf("a.pdf");
    open(R"("images": [{"name": "Image", "path": "./a.png", "zombie": true}],
            "underlays": [{"kind": "pdf", "name": "Pdf", "path": "./a.pdf", "item": "1", "zombie": true}],
            "model": [{"image": "Image"}, {"pdf": "Pdf"}])");
    // The model uses both definitions, yet a zombie cannot be asked for its references and counts
    // as unreferenced.
    EXPECT_EQ(statusOf(definitionId(L"Image")), kUnreferenced);
    EXPECT_EQ(statusOf(definitionId(L"Pdf")), kUnreferenced);

    const std::pair<Enum, Value> whenGone[] = {
        {kDwg, kLoaded}, {kDataLink, kLoaded}, {kRasterImage, kUnreferenced}, {kPdf, kUnreferenced}};
    for (const auto& [type, status] : whenGone) {
        // No object has this id. The record starts as loaded and modified, to show what the
        // request resets: drawings and data links keep their status, images and underlays lose it,
        // and the two flags are cleared for all four.
        FileData record(Attachment::FileIdentifier(KvDbObjectId(UINT64_MAX), type));
        record.SetFileDataStatus(kLoaded);
        record.SetModified(true);
        Request::KorvelStatus(document(), record, Request::kContextPalette);
        EXPECT_EQ(record.FileDataStatus(), status) << type;
        EXPECT_FALSE(record.InMemory() || record.Modified()) << type;
    }
}

TEST_F(ReferenceStatus, OfTheHostDrawingAndOfOthersOpenBesideIt)
{
    project.writeDrawing("Saved.dwg");
    project.writeDrawing("Edited.dwg");
    openFile("Saved.dwg");
    kvdbSetDbmod(openFile("Edited.dwg").database(), 1);
    // Opened last, so the main drawing is the active one and the other two stay open beside it.
    open();

    Records records{FileData::kActiveDwg, recordOfFile("Closed.dwg"), recordOfFile("Saved.dwg"),
                    recordOfFile("Edited.dwg")};
    const auto facts = [&](std::size_t index) {
        // Asks again for the same records on each call, so the last check sees the change made
        // just before it.
        Request::KorvelStatus(document(), records, Request::kContextPalette);
        return std::tuple(records[index].FileDataStatus(), records[index].InMemory(), records[index].Modified());
    };
    EXPECT_EQ(facts(0), std::tuple(kStatusNone, true, false));
    EXPECT_EQ(facts(1), std::tuple(kUnreferenced, false, false));
    // An open drawing without unsaved changes does not count as in memory, but the host drawing
    // does.
    EXPECT_EQ(facts(2), std::tuple(kStatusNone, false, false));
    EXPECT_EQ(facts(3), std::tuple(kStatusNone, true, true));
    kvdbSetDbmod(&database(), 1);
    EXPECT_EQ(facts(0), std::tuple(kStatusNone, true, true));
}

} // namespace
