/*
 * Runs tests against the host inside the test process, with a recording frontend in place of real
 * dialogs. Calls from the host are noted first and then answered from queues that the test fills
 * beforehand. The fixture resets the host before and after each test, and its helpers act on
 * whichever drawing is current at the time of the call. Lookups by name report a failure and
 * answer a null id, whereas having no drawing at all throws.
 */
#include "support/HostTest.h"

#include "core/Contents.h"
#include "core/References.h"

#include <QCoreApplication>

namespace {

// Nothing is answered when the queue is empty, which leaves the choice of a default to the caller.
template <class T>
std::optional<T> takeFirst(std::deque<T>& answers)
{
    if (answers.empty())
        return std::nullopt;
    T first = std::move(answers.front());
    answers.pop_front();
    return first;
}

// The database that a name such as "Site|Aerial" looks in, and the name to look for there.
std::pair<const KvDbDatabase*, KvString> scopeOf(const KvDbDatabase& host, const KvString& name)
{
    // Only the first bar splits: "A|B|C" looks for "B|C" in the database of A. If the part before
    // the bar is no loaded reference, the whole name is looked up in the host.
    const std::size_t bar = name.find(L'|');
    const auto* xref = korvel::stateOf<korvel::XrefState>(korvel::findMember(host.blockTableId(), name.substr(0, bar)));
    if (bar == name.npos || !xref || !xref->database)
        return {&host, name};
    return {xref->database.get(), name.substr(bar + 1)};
}

// The failure does not end the test, so the caller goes on with a null id.
KvDbObjectId notFound(const KvString& name)
{
    ADD_FAILURE() << "the drawing has no " << kvutToUtf8(name);
    return {};
}

} // namespace

int RecordingFrontend::showMessage(const KvString& text, unsigned flags, const KvString&)
{
    messages.push_back(text);
    // A box without yes and no takes no answer from the queue, so the next answer is kept for the
    // next real question.
    return flags & VnHostMessageBox::kYesNoButtons ? takeFirst(answers).value_or(kAnswerNo) : kAnswerOk;
}

int RecordingFrontend::askTask(const KvString&, const KvString&, const KvString& content)
{
    tasks.push_back(content);
    return takeFirst(answers).value_or(kAnswerNo);
}

std::vector<KvString> RecordingFrontend::chooseFiles(const korvel::FileRequest& request)
{
    fileRequests.push_back(request);
    return takeFirst(chosenFiles).value_or(std::vector<KvString>());
}

std::optional<std::vector<KvString>> RecordingFrontend::askForAccess(const std::vector<KvString>& files)
{
    accessRequests.push_back(files);
    // With no grant queued the result is empty, which differs from a queued grant of no folders.
    return takeFirst(grants);
}

bool RecordingFrontend::openOnDesktop(const KvString& path)
{
    openedOnDesktop.push_back(path);
    return true;
}

HostTest::HostTest()
{
    korvel::resetForTest();
    korvel::setFrontend(&frontend);
}

HostTest::~HostTest()
{
    // Must come before the reset, while the host is still as the test left it. The frontend is a
    // member and outlives this body, so it can be unhooked last.
    EXPECT_EQ(korvel::idleCheck(), std::vector<std::string>());
    korvel::resetForTest();
    korvel::setFrontend(nullptr);
}

KvApDocument& HostTest::open(const std::string& keys)
{
    project.writeDrawing("Main.dwg", keys);
    return openFile("Main.dwg");
}

KvApDocument& HostTest::openFile(const std::string& name)
{
    KvApDocument* opened = korvel::openDrawing(project.path(name));
    // The exception ends the test and carries what the host has printed so far.
    if (!opened)
        throw std::runtime_error(kvutToUtf8(frontend.printed));
    korvel::runUntilIdle();
    return *opened;
}

void HostTest::run(const KvString& line)
{
    korvel::typeLine(line);
    goIdle();
}

void HostTest::goIdle()
{
    // Handling Qt events may queue more input, so both are repeated until none is left. The events
    // get their turn at least once, even with no input waiting.
    do {
        korvel::runUntilIdle();
        QCoreApplication::processEvents();
    } while (korvel::hasQueuedInput());
    EXPECT_EQ(korvel::idleCheck(), std::vector<std::string>());
}

KvApDocument& HostTest::document() const
{
    return *database().imp().document;
}

KvDbDatabase& HostTest::database() const
{
    if (!curDwg())
        throw std::runtime_error("no drawing is open");
    return *curDwg();
}

KvDbObjectId HostTest::blockId(const KvString& name) const
{
    const auto [scope, ownName] = scopeOf(database(), name);
    const KvDbObjectId id = korvel::findMember(scope->blockTableId(), ownName);
    return id.isNull() ? notFound(name) : id;
}

KvDbObjectId HostTest::definitionId(const KvString& name) const
{
    const auto [scope, ownName] = scopeOf(database(), name);
    // Image and underlay definitions come before data links, so they win if names are equal.
    for (const KvDbObjectIdArray& ids : {korvel::definitionsOf(*scope), scope->getDataLinkManager()->dataLinks()})
        for (const KvDbObjectId id : ids)
            if (korvel::nameOf(id) == ownName)
                return id;
    return notFound(name);
}

KvDbObjectId HostTest::entityId(const KvString& tag) const
{
    // Searches the current drawing and its loaded references; the first entity with the tag is
    // taken, so tags should be unique among them.
    for (const KvDbDatabase* scope : korvel::loadedDatabases(database()))
        for (const auto& object : scope->imp().objects)
            if (const auto* entity = korvel::stateOf<korvel::EntityState>(object.get()); entity && entity->tag == tag)
                return object->objectId();
    return notFound(tag);
}

std::string HostTest::savedText()
{
    const bool titled = IsCurrentDwgNamed();
    EXPECT_TRUE(korvel::saveDrawing(document(), titled ? document().fileName() : project.path("Untitled.dwg")));
    // The name is read again after saving, as an untitled drawing has only then received one.
    // Cutting off the project's path requires the drawing to lie in that folder.
    return project.read(kvutToUtf8(document().fileName().substr(project.path().size())));
}
