// The command line as the host's own commands see it.
//
// A prompt never blocks: the command hands over what to do with the answer and returns, and stays active until
// nothing more is asked. Whenever its code runs, the current document is locked.
#pragma once

#include "core/Reactors.h"

#include <korvel/Editor.h>

#include <optional>

namespace korvel {

// A word ends at a blank. A line runs to the line's end and is taken literally.
enum class Answer { kWord, kLine };
using Continuation = std::function<void(const KvString& answer)>;

void ask(const KvString& prompt, Answer kind, Continuation next);
// A command that was given whole, on one line, is not asked: it gets the empty answer.
void askOptional(const KvString& prompt, Answer kind, Continuation next);
// Each ends the running command when its code returns, and drops the rest of its input.
void failCommand(const KvString& reason = {});
void abandonCommand();
// The running command has done some of its work for good, so a later cancel or failure ends it in the ordinary way:
// listeners that refresh after a command's end must see what it did.
void keepWorkDone();

// Whether the answer is the keyword or a beginning of it, with or without "_", in any case.
bool isKeyword(const KvString& answer, const KvString& keyword);

// Prints a line.
void say(const KvString& text);
KvString inQuotes(const KvString& text);
// "the file is missing" and so on.
KvString explain(Korv::ErrorStatus status);

// The second form says so when no drawing is open.
void addCommand(const KvString& name, std::function<void()> handler);
void addDrawingCommand(const KvString& name, std::function<void(KvApDocument&)> handler);

void addFileCommands();
void addEditCommands();
void addReferenceCommands();
void addAttachCommands();

// The active command's global name; empty when there is none, in that document if one is given.
KvString activeCommand(const KvApDocument* document = nullptr);
void queueInput(KvApDocument* document, const KvString& text, bool activate, bool echo);
// Drops the document's input and cancels its waiting command; null does so for all.
void forgetInputOf(const KvApDocument* document);
// The next answer typed ahead of the running command, if any.
std::optional<KvString> takeTypedAhead(Answer kind);
int openModelessOperations();

Reactors<KvEditorReactor>& editorReactors();

} // namespace korvel
