/*
 * Brings the host up, winds it down and, for tests, puts it back near its starting state. start()
 * registers the modules and commands once, and resetForTest() calls it first, so that a reset
 * never registers the commands twice. idleCheck() gathers in one list what should not outlast a
 * command.
 */
#include "core/Application.h"

#include "core/Commands.h"
#include "core/Document.h"
#include "core/Frontend.h"
#include "core/Modules.h"
#include "core/Overrides.h"
#include "core/PathAccess.h"
#include "core/Selection.h"
#include "core/SourceWatcher.h"
#include "core/Variables.h"
#include "core/images/Checkers.h"

namespace korvel {

void start()
{
    static bool started = false;
    if (std::exchange(started, true))
        return;
    // What the image checkers of a host that ended at once left on disk.
    images::removeLeftoverScratch();
    installHostModules();
    addFileCommands();
    addEditCommands();
    addReferenceCommands();
    addAttachCommands();
}

void quit()
{
    forgetInputOf(nullptr);
    // Reactors and plug-ins hear of the quit while the drawings are still open, and the drawings
    // close before the plug-ins unload.
    editorReactors().tell([](KvEditorReactor& reactor) { reactor.quitWillStart(); });
    sendToPlugins(kHostAboutToQuit);
    closeAllDrawings();
    unloadAllPlugins();
}

void resetForTest()
{
    start();
    overrides() = {};
    forgetInputOf(nullptr);
    closeAllDrawings();
    watchSources();
    installHostModules();
    resetVariables();
    liftAccessRestriction();
    clearProjectPath();
    kvdbHostApplicationServices()->setDisplayMessages(true);
    AfxSetResourceHandle(nullptr);
}

std::vector<std::string> idleCheck()
{
    std::vector<std::string> breaches = takeBreaches();
    // A count of zero adds no line.
    if (const int open = openObjectCount())
        breaches.push_back(std::to_string(open) + " object(s) still open");
    if (const int sets = freeSelectionSets())
        breaches.push_back(std::to_string(sets) + " selection set(s) not freed");
    if (openModelessOperations() > 0)
        breaches.emplace_back("a modeless operation has not ended");
    checkDocuments(breaches);
    return breaches;
}

void runBalloonCallback(const KvApInfoBalloonDialogParams& balloon)
{
    if (!balloon.callback)
        return;
    // Held until the function returns, so that the call-back runs with the current document
    // locked.
    const HostLock lock(currentDocument());
    callModule("a balloon's call-back", [&] { balloon.callback(balloon.callbackParameter); });
    frontend().workQueued();
}

} // namespace korvel
