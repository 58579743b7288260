/*
 * Runs commands from queued text, one input at a time. runUntilIdle takes an input whose drawing
 * is current and hands it to read, which cuts the text into words and lines that start a command
 * or answer its prompt. A command's code never blocks: it leaves a continuation with ask or
 * askOptional and returns, and proceed ends the command once no prompt is left. The queue, the
 * reading under way and the counts of nested readings and modeless operations are shared in one
 * CommandLine, and they decide when an undo step may close.
 */
#include "core/Commands.h"

#include "core/Application.h"
#include "core/Document.h"
#include "core/Frontend.h"
#include "core/Lasting.h"
#include "core/Selection.h"
#include "core/SourceWatcher.h"
#include "core/TestHooks.h"
#include "core/images/Check.h"

#include <deque>

namespace korvel {
namespace {

constexpr wchar_t kCancelCharacter = 0x03;

using CommandNotice = void (KvEditorReactor::*)(const wchar_t*);

struct Input : QueuedInput {
    std::optional<std::uint64_t> joinedStep; // That of the modeless operation that queued it.
};

struct Prompt {
    KvString text;
    Answer kind;
    bool optional;
    Continuation next;
};

struct Command {
    KvString name;
    KvApDocument* document = nullptr;
    std::optional<Prompt> prompt{};
    // Stays commandEnded unless the command fails or is cancelled before keepWorkDone; the reactor
    // method stored here is the one called at the end.
    CommandNotice outcome = &KvEditorReactor::commandEnded;
    // Set when a reading ends with the command still open. From then on its optional prompts wait
    // for an answer and no longer take the default.
    bool hasWaited = false;
    bool hasDoneWork = false;
};

// The input being worked through, and the command that it feeds.
struct Reading {
    KvString text;
    std::size_t position = 0;
    std::optional<std::uint64_t> joinedStep;
    std::optional<Command> command;

    bool exhausted() const { return position >= text.size(); }
};

struct CommandLine {
    std::deque<Input> queue;
    Reading reading;
    int depth = 0; // How many readings are under way, each within the one before.
    int modelessOperations = 0;
};

CommandLine& line()
{
    return lasting<CommandLine>();
}

std::optional<Command>& command()
{
    return line().reading.command;
}

KvString takeAnswer(Answer kind)
{
    Reading& reading = line().reading;
    const KvString& text = reading.text;
    const std::size_t start = std::min(
        kind == Answer::kWord ? text.find_first_not_of(L' ', reading.position) : reading.position, text.size());
    const std::size_t end = std::min(text.find_first_of(kind == Answer::kWord ? L" \n" : L"\n", start), text.size());
    // Steps over the separator. Without one this passes the end of the text, which exhausted
    // allows for.
    reading.position = end + 1;
    return text.substr(start, end - start);
}

void finishCommand()
{
    // Taken out before anyone is told, so the reactors already find no active command.
    const Command finished = *std::exchange(command(), std::nullopt);
    // After a failure or cancellation the rest of the text was meant for that command, and must
    // not be read as new ones.
    if (finished.outcome != &KvEditorReactor::commandEnded)
        line().reading.position = line().reading.text.size();
    // A command run inside another, or during a modeless operation, leaves the step open, so that
    // its changes are undone with the surrounding work.
    if (finished.document && line().depth <= 1 && line().modelessOperations == 0)
        finished.document->imp().history.closeStep(line().reading.joinedStep);
    editorReactors().tell([&](KvEditorReactor& reactor) { (reactor.*finished.outcome)(finished.name.c_str()); });
}

// Runs a piece of the command's code.
void proceed(const std::function<void()>& code)
{
    {
        // The braces release the lock before finishCommand calls the reactors.
        const HostLock lock(command()->document);
        if (!callModule("a command", code))
            failCommand();
    }
    // A failed command ends even if it has set another prompt.
    if (!command()->prompt || command()->outcome != &KvEditorReactor::commandEnded)
        finishCommand();
}

void answerPrompt(const KvString& answer)
{
    // The old prompt is removed before the continuation runs; otherwise proceed would take it for
    // a new one and the command would never end.
    const Prompt prompt = *std::exchange(command()->prompt, std::nullopt);
    proceed([&] { prompt.next(answer); });
}

void startCommand(const KvString& word)
{
    // Leading underscores and dots are dropped, so "_.ATTACH" looks up "ATTACH". A word of nothing
    // else becomes empty, not out of range.
    const KvEdCommand* found =
        kvedCommandStack()->lookupCommand(word.substr(std::min(word.find_first_not_of(L"_."), word.size())));
    if (!found) {
        say(L"Unknown command " + inQuotes(word) + L".");
        line().reading.position = line().reading.text.size();
        return;
    }
    const KvEdCommand registered = *found; // It may remove itself.
    command() = Command{inCapitals(registered.globalName), currentDocument()};
    editorReactors().tell(
        [name = command()->name](KvEditorReactor& reactor) { reactor.commandWillStart(name.c_str()); });
    proceed(registered.handler);
}

void cancelWaitingCommand()
{
    if (!command() || !command()->prompt)
        return;
    say(L"Cancelled.");
    // finishCommand skips to the end of the text for a cancelled command, but what follows the
    // cancel character is fresh input, so the position is put back.
    const std::size_t position = line().reading.position;
    if (!command()->hasDoneWork)
        command()->outcome = &KvEditorReactor::commandCancelled;
    finishCommand();
    line().reading.position = position;
}

void read(const KvString& text, std::optional<std::uint64_t> joinedStep)
{
    Reading& reading = line().reading;
    reading.text = text;
    // Leading cancel characters are counted as read, and any of them cancels the command that was
    // waiting before this text.
    reading.position = std::min(text.find_first_not_of(kCancelCharacter), text.size());
    reading.joinedStep = joinedStep;
    ++line().depth;
    if (reading.position > 0)
        cancelWaitingCommand();

    for (;;) {
        // An open command has a prompt here, because proceed finishes one that has none. Its
        // prompt therefore gets the text first, and a word starts a command only when none is
        // open.
        if (command() && !reading.exhausted()) {
            answerPrompt(takeAnswer(command()->prompt->kind));
        } else if (command() && command()->prompt->optional && !command()->hasWaited) {
            // The text has run out, so an optional prompt of a command that has not waited yet
            // takes its default.
            answerPrompt({});
        } else if (reading.exhausted()) {
            break;
        } else if (const KvString word = takeAnswer(Answer::kWord); !word.empty()) {
            startCommand(word);
        }
    }
    if (command())
        command()->hasWaited = true;
    --line().depth;
}

void echo(const Input& input)
{
    KvString text = input.text;
    std::erase(text, kCancelCharacter);
    text.erase(text.find_last_not_of(L'\n') + 1);
    std::ranges::replace(text, L'\n', L' ');
    // Has to run before read, while the prompt being answered is still set. Text that starts by
    // cancelling is shown after "Command: " instead, since it does not answer that prompt.
    const bool answers = !currentPrompt().empty() && !input.text.starts_with(kCancelCharacter);
    say((answers ? currentPrompt() : L"Command: ") + text);
}

std::deque<Input>::iterator nextInput()
{
    // Input for a drawing that is not current stays queued, without holding up what stands behind
    // it.
    return std::ranges::find_if(line().queue, [](const Input& input) {
        return !input.document || input.activate || input.document == currentDocument();
    });
}

void setPrompt(const KvString& text, Answer kind, bool optional, Continuation next)
{
    // Outside a command there is nobody to wait for, so the default holds.
    if (line().depth == 0 || !command())
        next({});
    else
        command()->prompt = Prompt{text, kind, optional, std::move(next)};
}

void tidyUp()
{
    for (KvApDocument* document : documents()) {
        // A command waiting for an answer keeps its drawing's step open across idle times.
        if (activeCommand(document).empty())
            document->imp().history.closeStep();
        document->imp().retired.clear();
        dropErasedFromSelection(*document);
    }
    watchSources();
    images::dropChecksAhead();
    frontend().promptChanged();
    frontend().displayChanged();
}

} // namespace

Reactors<KvEditorReactor>& editorReactors()
{
    return lasting<Reactors<KvEditorReactor>>();
}

void ask(const KvString& prompt, Answer kind, Continuation next)
{
    setPrompt(prompt, kind, false, std::move(next));
}

void askOptional(const KvString& prompt, Answer kind, Continuation next)
{
    setPrompt(prompt, kind, true, std::move(next));
}

void failCommand(const KvString& reason)
{
    if (!reason.empty())
        say(reason);
    // Once work is done the outcome remains commandEnded. The reason is shown either way.
    if (command() && line().depth > 0 && !command()->hasDoneWork)
        command()->outcome = &KvEditorReactor::commandFailed;
}

void abandonCommand()
{
    if (command() && line().depth > 0 && !command()->hasDoneWork)
        command()->outcome = &KvEditorReactor::commandCancelled;
}

void keepWorkDone()
{
    if (command() && line().depth > 0)
        command()->hasDoneWork = true;
}

bool isKeyword(const KvString& answer, const KvString& keyword)
{
    // Any beginning of the keyword will do, in either case: "_rel" matches "Relative". Where
    // keywords share a beginning, the order of the caller's tests decides.
    const KvString given = foldCase(answer.substr(answer.starts_with(L'_') ? 1 : 0));
    return !given.empty() && foldCase(keyword).starts_with(given);
}

void addCommand(const KvString& name, std::function<void()> handler)
{
    kvedCommandStack()->addCommand(L"Korvel", name, name, 0, std::move(handler));
}

void addDrawingCommand(const KvString& name, std::function<void(KvApDocument&)> handler)
{
    addCommand(name, [handler = std::move(handler)] {
        // The drawing is looked up when the command runs, not when it is registered.
        if (KvApDocument* document = currentDocument())
            handler(*document);
        else
            failCommand(L"No drawing is open.");
    });
}

KvString activeCommand(const KvApDocument* document)
{
    return command() && (!document || command()->document == document) ? command()->name : KvString();
}

void queueInput(KvApDocument* document, const KvString& text, bool activate, bool echo)
{
    Input input{{document, text, activate, echo}, std::nullopt};
    // Input queued during a modeless operation remembers the open step, so that the command it
    // starts can close into the same one later.
    if (document && line().modelessOperations > 0)
        input.joinedStep = document->imp().history.openStep();
    line().queue.push_back(std::move(input));
    frontend().workQueued();
}

void typeLine(const KvString& text)
{
    queueInput(nullptr, text + L'\n', false, true);
}

void cancelCommand()
{
    cancelWaitingCommand();
    frontend().promptChanged();
}

void forgetInputOf(const KvApDocument* document)
{
    std::erase_if(line().queue, [&](const Input& input) { return !document || input.document == document; });
    if (activeCommand(document).empty())
        return;
    cancelCommand();
    // Reached while the command's code is still running, since cancelCommand only ends one that
    // waits at a prompt. Without its document, finishCommand leaves that history alone.
    if (command())
        command()->document = nullptr;
}

std::optional<KvString> takeTypedAhead(Answer kind)
{
    // No value means that nothing was typed ahead, which differs from an empty answer.
    if (line().depth == 0 || line().reading.exhausted())
        return std::nullopt;
    return takeAnswer(kind);
}

KvString currentPrompt()
{
    return command() && command()->prompt ? command()->prompt->text : KvString();
}

std::vector<QueuedInput> queuedInput()
{
    return {line().queue.begin(), line().queue.end()};
}

bool hasQueuedInput()
{
    return nextInput() != line().queue.end();
}

int openModelessOperations()
{
    return line().modelessOperations;
}

void runUntilIdle()
{
    // A call from within a command or operation does nothing; the queue is worked through later.
    if (line().depth > 0 || line().modelessOperations > 0)
        return;
    // What was changed outside any command or operation is a step of its own.
    if (KvApDocument* document = currentDocument(); document && !command())
        document->imp().history.closeStep();

    for (auto next = nextInput(); next != line().queue.end(); next = nextInput()) {
        const Input input = std::move(*next);
        // Removed before it is read, because commands may add to the queue or clear it. For the
        // same reason the search starts over each time, and the current drawing may have changed
        // too.
        line().queue.erase(next);
        if (input.activate)
            activateDrawing(input.document);
        if (input.echo)
            echo(input);
        read(input.text, input.joinedStep);
    }
    tidyUp();
}

} // namespace korvel

using namespace korvel;

int kvedCommandS(const KvArray<KvString>& words)
{
    if (words.empty())
        return Korv::kResultError;
    KvString text;
    for (const KvString& word : words)
        text += word + L'\n';

    // The caller's reading, with its command, is set aside so that the words feed a command of
    // their own, and is put back at the end. {"ATTACH", "Plan.dwg"} is read as
    // "ATTACH\nPlan.dwg\n".
    Reading outer = std::exchange(line().reading, {});
    read(text, std::nullopt);
    // A command still waiting when the words run out is cancelled, and the caller is told so.
    const bool complete = !command();
    cancelWaitingCommand();
    line().reading = std::move(outer);
    return complete ? Korv::kResultNormal : Korv::kResultCancelled;
}

void kvedSendModelessOperationStart(const wchar_t* globalName)
{
    ++line().modelessOperations;
    editorReactors().tell([&](KvEditorReactor& reactor) { reactor.modelessOperationWillStart(globalName); });
}

void kvedSendModelessOperationEnded(const wchar_t* globalName)
{
    if (line().modelessOperations == 0) {
        recordBreach("a modeless operation ended that had not started");
        return;
    }
    // Operations may nest, and only the last to end closes the steps. Inside a command that is
    // left to the command. The frontend is notified because runUntilIdle refused to work while the
    // operation was open.
    if (--line().modelessOperations == 0 && line().depth == 0) {
        for (const KvApDocument* document : documents())
            document->imp().history.closeStep();
        frontend().workQueued();
    }
    editorReactors().tell([&](KvEditorReactor& reactor) { reactor.modelessOperationEnded(globalName); });
}
