// The host as a whole, for the programs and tests that run it. There is one in a process; it needs a QGuiApplication.
#pragma once

#include <korvel/Dialogs.h>
#include <korvel/Documents.h>

namespace korvel {

// Registers the host's commands and modules; further calls do nothing.
void start();
// Tells reactors and plug-ins that the host quits, closes every drawing without saving, and unloads the plug-ins.
void quit();
// Back to a host just started, but for the reactors, commands and plug-ins added since.
void resetForTest();

// Where the host's libraries lie, and with them the modules; it ends with a separator.
const KvString& programFolder();

// Maps the module and sends it the load message. A bare file name is looked for in the program folder.
// It says on the command line why it fails.
bool loadPlugin(const KvString& fileName);
// Sends the unload message; the module stays mapped, since its commands stay registered.
bool unloadPlugin(const KvString& fileName);

// Each makes the drawing the current one. Opening answers null, and says why, when the file is no drawing.
KvApDocument* newDrawing();
KvApDocument* openDrawing(const KvString& path);
// The full path of the drawing that openDrawing is reading and loading the references of, while it does; else empty.
const KvString& drawingBeingOpened();
void activateDrawing(KvApDocument* document);
// Closes without saving.
void closeDrawing(KvApDocument* document);
// Answers false, and says why, when the file could not be written; the old one is then whole.
bool saveDrawing(KvApDocument& document, const KvString& path);
std::vector<KvApDocument*> documents();
bool isModified(const KvApDocument& document);

// Queues a line as typed on the command line.
void typeLine(const KvString& text);
// Cancels the command that is waiting for input, if any.
void cancelCommand();
// What the waiting command asks for; empty when none is.
KvString currentPrompt();

bool hasQueuedInput();
// Runs the queued input and closes the undo step. It does nothing when reached from within a command or a modeless
// operation, as happens in a modal dialog's event loop.
void runUntilIdle();
// What is wrong for an idle host (open objects, locks, transactions and so on), and the breaches of its rules since
// the last call. Empty when all is well.
std::vector<std::string> idleCheck();

void runBalloonCallback(const KvApInfoBalloonDialogParams& balloon);

// The drawing's selection. Setting it tells the editor's reactors.
const KvDbObjectIdArray& pickedEntities(const KvApDocument& document);
void pickEntities(KvApDocument& document, KvDbObjectIdArray entities);
// The entity under the pointer, or null.
void setRolloverEntity(KvApDocument& document, KvDbObjectId entity);
// Each path lists entities, outermost first; ordered by their outermost entity.
std::vector<KvDbObjectIdArray> highlightedPaths(const KvApDocument& document);

} // namespace korvel
