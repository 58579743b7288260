// Undo, erasing, system variables, in-place editing and panes.
#include "core/Application.h"
#include "core/Commands.h"
#include "core/Document.h"
#include "core/Frontend.h"
#include "core/InPlaceEditing.h"
#include "core/References.h"
#include "core/TestHooks.h"

namespace korvel {
namespace {

// U and REDO share this body and differ only in the member function passed as step. Its result
// tells whether there was anything to undo or redo; atTheEnd is printed only when there was not.
void stepThroughHistory(KvApDocument& document, bool (UndoHistory::*step)(), const wchar_t* atTheEnd)
{
    // Undoing changes the drawing as much as redoing does, so both mark it as modified.
    if ((document.imp().history.*step)())
        document.imp().dbmod |= kObjectsModified;
    else
        say(atTheEnd);
}

void erasePicked(KvApDocument& document)
{
    // The list is copied, so clearing the selection below cannot empty it before the loop has run.
    const KvDbObjectIdArray picked = pickedEntities(document);
    if (picked.empty())
        return failCommand(L"Select what to erase first.");
    pickEntities(document, {});
    // A refused entity is reported and skipped while the rest are still erased, so the command
    // itself does not fail. Refused entities have left the selection too.
    for (const KvDbObjectId entity : picked) {
        if (entity.database() != document.database())
            say(L"An entity of a referenced drawing was not erased.");
        else if (isOnLockedLayer(entity))
            say(L"An entity on a locked layer was not erased.");
        else
            erase(entity);
    }
}

void setVariable(const KvString& name)
{
    KvResultValue value;
    if (kvedGetVar(name, value) != Korv::kResultNormal)
        return failCommand(L"There is no system variable " + inQuotes(name) + L".");
    const KvString shown = value.restype == Korv::kTypeText ? inQuotes(value.text) : std::to_wstring(value.integer);
    askOptional(L"New value <" + shown + L">: ", Answer::kLine, [=](const KvString& answer) {
        bool isNumber = false;
        // toShort() refuses words and also numbers outside the range of a short, such as 40000. An
        // empty answer is no number either, which is why it is tested first.
        const short number = toQt(answer).toShort(&isNumber);
        if (answer.empty())
            say(name + L" = " + shown);
        else if (!isNumber || kvedSetVar(name, {Korv::kTypeShort, number}) != Korv::kResultNormal)
            failCommand(name + L" cannot be set to " + inQuotes(answer) + L".");
    });
}

void beginEditing(KvApDocument& document, KvDbObjectId reference)
{
    // editInPlace() passes on typed, picked and asked-for references unchecked, so this test
    // covers all three ways.
    if (!loadedDatabase(reference))
        return failCommand(L"Only a loaded drawing reference can be edited in place.");
    pickEntities(document, {});
    beginLongTransaction(document, KvDbLongTransaction::kReferenceEdit, nameOf(reference));
    say(L"Editing " + inQuotes(nameOf(reference)) +
        L" in place, though this host edits no geometry. REFCLOSE ends it.");
}

void editInPlace(KvApDocument& document)
{
    if (!longTransactionUnderWay(document).isNull())
        return failCommand(L"A reference is being edited already. REFCLOSE ends that.");
    const KvDbObjectIdArray& picked = pickedEntities(document);
    const auto* entity = picked.empty() ? nullptr : stateOf<EntityState>(picked.front());
    // A name already typed wins over the selection, and the question is asked only when there is
    // neither.
    if (const std::optional<KvString> name = takeTypedAhead(Answer::kLine))
        return beginEditing(document, findMember(document.database()->blockTableId(), *name));
    // The target is worked out before beginEditing() clears the selection.
    if (entity)
        return beginEditing(document, targetOf(*entity));
    ask(L"Reference to edit: ", Answer::kLine, [&document](const KvString& name) {
        beginEditing(document, findMember(document.database()->blockTableId(), name));
    });
}

void closeEditing(KvApDocument& document)
{
    const KvDbObjectId transaction = longTransactionUnderWay(document);
    if (transaction.isNull())
        return failCommand(L"No reference is being edited.");
    // Only Discard passes false; a word that isKeyword() does not match to it ends the transaction
    // as Save does.
    askOptional(L"Option [Save/Discard] <Save>: ", Answer::kWord,
                [=](const KvString& option) { endLongTransaction(transaction, !isKeyword(option, L"Discard")); });
}

void workPane()
{
    ask(L"Pane: ", Answer::kWord, [](const KvString& pane) {
        askOptional(L"Option [Show/Hide] <Show>: ", Answer::kWord, [=](const KvString& option) {
            // One leading underscore is dropped and case is folded, so _X and x name the same
            // pane, while the message quotes the name as it was typed.
            if (!frontend().showPane(foldCase(pane.substr(pane.starts_with(L'_') ? 1 : 0)),
                                     !isKeyword(option, L"Hide")))
                failCommand(L"There is no pane " + inQuotes(pane) + L".");
        });
    });
}

} // namespace

void addEditCommands()
{
    addDrawingCommand(L"U", [](KvApDocument& it) { stepThroughHistory(it, &UndoHistory::undo, L"Nothing to undo."); });
    addDrawingCommand(L"REDO",
                      [](KvApDocument& it) { stepThroughHistory(it, &UndoHistory::redo, L"Nothing to redo."); });
    addDrawingCommand(L"ERASE", erasePicked);
    addDrawingCommand(L"REGEN", [](KvApDocument&) { kvedUpdateDisplay(); });
    addDrawingCommand(L"REFEDIT", editInPlace);
    addDrawingCommand(L"REFCLOSE", closeEditing);
    addCommand(L"SETVAR",
               [] { ask(L"Variable: ", Answer::kWord, [](const KvString& name) { setVariable(inCapitals(name)); }); });
    addCommand(L"KORVPANE", workPane);
}

} // namespace korvel
