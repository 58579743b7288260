// The commands that work on references that a drawing already has.
#include "core/BlockedFiles.h"
#include "core/Commands.h"
#include "core/Contents.h"
#include "core/Definitions.h"
#include "core/Frontend.h"
#include "core/PathAccess.h"
#include "core/References.h"

#include <korvel/Xrefs.h>

namespace korvel {
namespace {

// Asks for the name of a member of the container and passes its id on.
void askForMember(KvDbObjectId container, const KvString& what, const std::function<void(KvDbObjectId)>& next)
{
    // The lambda copies the container, the wording and the next step, so it does not depend on the
    // caller's temporaries when the answer comes.
    ask(L"Name of the " + what + L": ", Answer::kLine, [=](const KvString& name) {
        const KvDbObjectId id = findMember(container, name);
        const auto* link = stateOf<LinkState>(id);
        // A data link counts only while it is listed. Anything else must be a reference, and the
        // copy that a comparison attaches is treated as if it did not exist. An unknown name gives
        // an id without either state and fails here too.
        if (link ? link->listed : stateOf<XrefState>(id) && !kvdbIsComparedReference(id))
            next(id);
        else
            failCommand(L"There is no " + what + L' ' + inQuotes(name) + L".");
    });
}

void askForReference(const KvApDocument& document, const std::function<void(KvDbObjectId)>& next)
{
    askForMember(document.database()->blockTableId(), L"drawing reference", next);
}

void askForLink(const KvApDocument& document, const std::function<void(KvDbObjectId)>& next)
{
    askForMember(document.database()->imp().dataLinks, L"data link", next);
}

// Asks for a word, and goes on only if it is the keyword.
void askForKeyword(const KvString& keyword, const std::function<void()>& next)
{
    ask(L"Option [" + keyword + L"]: ", Answer::kWord, [=](const KvString& option) {
        if (isKeyword(option, keyword))
            next();
        else
            failCommand(L"There is no option " + inQuotes(option) + L".");
    });
}

// One answer to -XREF and what it does; the function gets the id of a reference that askForMember
// has already checked.
struct XrefOption {
    const wchar_t* keyword;
    void (*run)(KvDbObjectId reference);
};

// Each says why it does not succeed, and the command ends all the same.
constexpr XrefOption kXrefOptions[] = {
    {L"Reload", [](KvDbObjectId id) { kvedXrefReload(KvDbObjectIdArray{id}, false, id.database()); }},
    {L"Unload", [](KvDbObjectId id) { setReferenceUnloaded(id, true); }},
    {L"Detach", [](KvDbObjectId id) { detachReference(id); }},
    {L"Bind", [](KvDbObjectId id) { bindReference(id, KvRxVariablesDictionary::getInt16(L"BINDTYPE", 0) != 0); }},
};

void workOnReference(KvApDocument& document)
{
    ask(L"Option [Reload/Unload/Detach/Bind]: ", Answer::kWord, [&document](const KvString& answer) {
        // The option is settled before the name is asked for, so an unknown option fails at once.
        for (const XrefOption& option : kXrefOptions)
            if (isKeyword(answer, option.keyword))
                return askForReference(document, option.run);
        failCommand(L"There is no option " + inQuotes(answer) + L".");
    });
}

// A comparison is a way of looking at the drawing, not a change to its file.
template <class Action>
void leavingUnmodified(const KvApDocument& document, const Action& action)
{
    // The action's changes still go through the usual undoable path; only the drawing's modified
    // mark is put back to what it was before.
    document.pushDbmod();
    action();
    document.popDbmod();
}

// Attaches a hidden copy that stands for the other side of the comparison. Every check comes
// before the first change, so a refusal or a cancelled file choice leaves the drawing as it was.
void beginComparison(KvApDocument& document, KvDbObjectId reference, bool withChosenFile)
{
    if (!loadedDatabase(reference))
        return failCommand(inQuotes(nameOf(reference)) + L" cannot be compared: it is not loaded.");
    // Without a chosen file the copy names the very file that the reference was loaded from.
    KvString other = loadedDatabase(reference)->imp().fileName;
    if (withChosenFile) {
        const std::vector<KvString> chosen = frontend().chooseFiles({.title = L"Compare With",
                                                                     .description = L"Drawing",
                                                                     .extensions = L"dwg",
                                                                     .initialPath = folderOf(other)});
        if (chosen.empty())
            return abandonCommand();
        other = chosen.front();
        // The file is read into a database that is dropped at once; only the status matters, to
        // refuse a file that cannot be read before anything is attached.
        if (const Korv::ErrorStatus status = KvDbDatabase().readDwgFile(other, KvDbDatabase::kShareAll, false, nullptr))
            return failCommand(inQuotes(other) + L" cannot be compared: " + explain(status) + L".");
    }

    KvDbDatabase& database = *document.database();
    leavingUnmodified(document, [&] {
        // The copy is marked resolved but has no database, so loadedDatabase answers null for it.
        // Its comparedWith is what keeps it out of the name prompt, and what makes isFreeToRemove
        // refuse to detach the reference.
        const KvDbObjectId copy = addBlock(
            database, {.name = unusedName(database.blockTableId(), L"*Compared"),
                       .data = XrefState{.path = other, .comparedWith = reference, .loadStatus = KvDb::kResolved}});
        // The copy belongs to this session's view and must not be written with the drawing.
        findObject(copy)->setNonPersistent();
        database.imp().comparisonCopies.push_back(copy);
        // Changes nothing in the reference; the empty Change announces it to the reactors when the
        // lambda ends, which is still before the modified mark is put back.
        const Change marked(reference);
    });
    say(L"Comparing " + inQuotes(nameOf(reference)) +
        L", though this host draws no differences. XCOMPARECLOSE ends it.");
}

void compare(KvApDocument& document)
{
    // The default of 0 means that comparing is also off when the variable does not exist.
    if (KvRxVariablesDictionary::getInt16(L"XCOMPAREENABLE", 0) == 0)
        return failCommand(L"Comparing is switched off by XCOMPAREENABLE.");
    // One comparison at a time: comparisonCopy answers with a single live copy, and closing erases
    // only that one.
    if (!comparisonCopy(*document.database()).isNull())
        return failCommand(L"A reference is being compared already. XCOMPARECLOSE ends that.");
    askForReference(document, [&document](KvDbObjectId reference) {
        // Any answer but File, an unknown word included, goes on with the loaded file.
        askOptional(L"Compare with [File] <recent changes>: ", Answer::kWord,
                    [&document, reference](const KvString& option) {
                        beginComparison(document, reference, isKeyword(option, L"File"));
                    });
    });
}

void closeComparison(KvApDocument& document)
{
    // Erasing the copy is all that ends a comparison, since comparisonCopy passes over erased
    // ones. The id stays in comparisonCopies.
    const KvDbObjectId copy = comparisonCopy(*document.database());
    if (copy.isNull())
        return failCommand(L"No reference is being compared.");
    leavingUnmodified(document, [&] { erase(copy); });
}

void updateLink(KvDbObjectId id)
{
    const KvDbObjectPointer<KvDbDataLink> link(id, KvDb::kWrite);
    // A link that cannot be opened and an update that fails are reported alike; the open status
    // stands in when there is no object to ask.
    if (const Korv::ErrorStatus status = link ? link->update(KvDbDataLink::kFromSource, 0) : link.openStatus())
        failCommand(inQuotes(nameOf(id)) + L" was not updated: " + explain(status) + L".");
    else
        say(L"Updated " + inQuotes(nameOf(id)) + L", though this host reads no cells.");
}

void editLink(KvDbObjectId id)
{
    say(inQuotes(nameOf(id)) + L" links to " + inQuotes(stateOf<LinkState>(id)->path) +
        L". This host has no editor for links.");
}

void insertTable(KvDbObjectId link)
{
    // The link is handed over as the content of the table's only row; position, scale and rotation
    // keep the defaults of EntityState, hence the origin in the message.
    addEntity(link.database()->currentSpaceId(), {.kind = EntityKind::kTable}, {link});
    say(L"Inserted a table for " + inQuotes(nameOf(link)) + L" at the origin, though this host reads no cells.");
}

void allowAccess(KvApDocument& document)
{
    // The list is taken before access is asked for, because a file that has been granted may no
    // longer count as blocked when its reference or definition is to be loaded.
    const std::vector<BlockedFile> blocked = blockedFiles();
    if (blocked.empty())
        return say(L"No file of this drawing is blocked.");
    std::vector<KvString> files;
    std::ranges::transform(blocked, std::back_inserter(files), &BlockedFile::fullPath);
    if (!requestAccess(files))
        return abandonCommand();

    for (const BlockedFile& file : blocked) {
        const auto* definition = stateOf<DefinitionState>(file.id);
        // Agreeing to the request need not grant each file, so the access list is asked again and
        // files that are still blocked are left alone.
        if (!isGranted(file.fullPath))
            continue;
        if (stateOf<XrefState>(file.id))
            kvedXrefReload(KvDbObjectIdArray{file.id}, false, document.database());
        else if (definition)
            loadDefinition(*findObject(file.id));
    }
    // The palette's function is looked up by name at run time, so the command also works when
    // nothing provides it.
    if (void* refresh = kvrxDynamicLinker()->getSymbolAddress(L"KvXref", L"RefreshXrefPalette"))
        reinterpret_cast<void (*)()>(refresh)();
}

} // namespace

void addReferenceCommands()
{
    addDrawingCommand(L"-XREF", workOnReference);
    addDrawingCommand(L"XCOMPARE", compare);
    addDrawingCommand(L"XCOMPARECLOSE", closeComparison);
    addDrawingCommand(L"DATALINKUPDATE", [](KvApDocument& document) {
        // The prompts are chained: Update, then Datalink, then the link's name. A wrong word at
        // either of the first two ends the command before a name is asked for.
        askForKeyword(L"Update",
                      [&document] { askForKeyword(L"Datalink", [&document] { askForLink(document, updateLink); }); });
    });
    addDrawingCommand(L"DATALINKEDIT", [](KvApDocument& document) { askForLink(document, editLink); });
    addDrawingCommand(L"-TABLE", [](KvApDocument& document) {
        askForKeyword(L"Link", [&document] { askForLink(document, insertTable); });
    });
    addDrawingCommand(L"SECUREPATHDIALOG", allowAccess);
    addCommand(L"XREFPATHMAP", [] { say(L"Nothing was mapped: this host has no server paths."); });
}

} // namespace korvel
