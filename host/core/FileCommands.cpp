// The commands that make, open, save and close drawings.
#include "core/Application.h"
#include "core/Commands.h"
#include "core/Document.h"
#include "core/Frontend.h"

namespace korvel {
namespace {

// The path given, or else the one that the person chooses; empty when there is none.
KvString givenOrChosen(const KvString& given, FileRequest request)
{
    if (!given.empty())
        return given;
    request.description = L"Drawing";
    request.extensions = L"dwg";
    const std::vector<KvString> chosen = frontend().chooseFiles(request);
    // The command is abandoned here already, so callers that get an empty path just stop and print
    // nothing.
    if (chosen.empty())
        abandonCommand();
    return chosen.empty() ? KvString() : chosen.front();
}

bool saveAs(KvApDocument& document, const KvString& given)
{
    const KvString path = givenOrChosen(
        given,
        {.title = L"Save Drawing", .initialPath = fullPath(document.fileName(), currentFolder()), .forSaving = true});
    if (path.empty())
        return false;
    // The name plan becomes plan.dwg. A path that ends in a slash has no name to extend, and a
    // drawing whose own name lacks an extension keeps that name when saved again.
    const bool needsExtension = extensionOf(path).empty() && path != document.fileName() && !fileNameOf(path).empty();
    const bool saved = saveDrawing(document, needsExtension ? path + L".dwg" : path);
    if (saved)
        say(L"Saved " + inQuotes(document.fileName()) + L".");
    else
        failCommand();
    return saved;
}

bool save(KvApDocument& document)
{
    // A drawing without a title passes an empty path, which makes saveAs() ask for one.
    return saveAs(document, document.imp().titled ? document.fileName() : KvString());
}

void open()
{
    askOptional(L"Drawing to open: ", Answer::kLine, [](const KvString& given) {
        const KvString path = givenOrChosen(given, {.title = L"Open Drawing", .initialPath = currentFolder()});
        // A typed path may be relative to the current folder, so it is made full before opening.
        if (!path.empty() && !openDrawing(fullPath(path, currentFolder())))
            failCommand();
    });
}

void close(KvApDocument& document)
{
    // An unmodified drawing counts as answered with no and closes without a question.
    const KvDialogAnswer answer = isModified(document) ? frontend().askToSave(document) : kAnswerNo;
    // save() runs only when the answer was neither cancel nor no, and closing then depends on its
    // result: a failed or abandoned save leaves the drawing open with its changes.
    if (answer == kAnswerCancel)
        abandonCommand();
    else if (answer == kAnswerNo || save(document))
        closeDrawing(&document);
}

} // namespace

void addFileCommands()
{
    addCommand(L"NEW", newDrawing);
    addCommand(L"OPEN", open);
    addDrawingCommand(L"QSAVE", save);
    addDrawingCommand(L"SAVEAS", [](KvApDocument& document) {
        askOptional(L"Save as: ", Answer::kLine, [&document](const KvString& path) { saveAs(document, path); });
    });
    addDrawingCommand(L"CLOSE", close);
    addDrawingCommand(L"PLOT", [](KvApDocument&) { say(L"Nothing was plotted: this host does not plot."); });
}

} // namespace korvel
