// The command stack, and what modules print on and read from the command line.
#include "core/Commands.h"
#include "core/Document.h"
#include "core/Frontend.h"
#include "core/Lasting.h"

#include <QStringList>

using namespace korvel;

namespace {

// The two lists run in parallel: a keyword in one is the counterpart of that at the same index in
// the other. kvedInitGet() fills them and the next kvedGetKword() uses them up.
struct Keywords {
    QStringList local;
    QStringList english;
};

// A type of its own, because lasting() is asked for its object by type and another map of names to
// numbers would otherwise be the same one.
struct ScriptFunctions : std::map<KvString, int> {};

bool sameName(const KvString& a, const KvString& b)
{
    return ms_wcsicmp(a.c_str(), b.c_str()) == 0;
}

// Reads only what has been typed ahead; when there is nothing, the result holds no value and the
// callers report a cancelled input. The prompt is printed together with the answer, on one line.
std::optional<KvString> answerTo(const wchar_t* prompt, Answer kind)
{
    std::optional<KvString> answer = takeTypedAhead(kind);
    if (prompt)
        say(prompt + answer.value_or(L""));
    return answer;
}

int deliver(const KvString& answer, wchar_t* buffer, std::size_t size)
{
    return copyIfFits(answer, buffer, size) ? Korv::kResultNormal : Korv::kResultError;
}

} // namespace

namespace korvel {

void say(const KvString& text)
{
    frontend().print(text + L'\n');
}

KvString inQuotes(const KvString& text)
{
    KvString printable = text;
    // Characters below the space, such as tabs and line breaks, would upset a one-line message, so
    // each becomes a replacement character.
    std::ranges::replace_if(
        printable, [](wchar_t character) { return character < L' '; }, L'\uFFFD');
    return L'"' + printable + L'"';
}

KvString explain(Korv::ErrorStatus status)
{
    switch (status) {
    case Korv::kFileMissing:
    case Korv::kSourceMissing:
        return L"the file is missing";
    case Korv::kFileBlocked:
        return L"access to the file has not been granted";
    case Korv::kFileForbidden:
    case Korv::kSourceUnresolved:
        return L"the file cannot be read";
    case Korv::kBadDrawing:
        return L"the file is damaged or of another kind";
    default:
        return L"error " + std::to_wstring(status);
    }
}

} // namespace korvel

void KvEditor::addReactor(KvEditorReactor* reactor)
{
    editorReactors().add(reactor);
}

void KvEditor::removeReactor(KvEditorReactor* reactor)
{
    editorReactors().remove(reactor);
}

Korv::ErrorStatus KvEdCommandStack::addCommand(const KvString& group, const KvString& globalName,
                                               const KvString& localName, int flags, std::function<void()> handler,
                                               void*, int, KvRxResourceInstance, const KvEdCommand** added)
{
    if (globalName.empty() || !handler)
        return Korv::kInvalidInput;
    // Global names are unique over all groups, whatever their case. Local names are not checked,
    // so lookupCommand() returns the first command added that matches.
    if (std::ranges::any_of(m_commands, [&](const auto& known) { return sameName(known->globalName, globalName); }))
        return Korv::kNameInUse;
    // Each command has its own allocation, so pointers given out through added or lookupCommand()
    // stay valid while the vector grows. They end when removeCommand() erases the command.
    m_commands.push_back(
        std::make_unique<KvEdCommand>(KvEdCommand{group, globalName, localName, flags, std::move(handler)}));
    if (added)
        *added = m_commands.back().get();
    return Korv::kOk;
}

Korv::ErrorStatus KvEdCommandStack::removeCommand(const KvString& group, const KvString& globalName)
{
    const auto isNamed = [&](const auto& known) {
        return sameName(known->group, group) && sameName(known->globalName, globalName);
    };
    return std::erase_if(m_commands, isNamed) > 0 ? Korv::kOk : Korv::kNoSuchName;
}

const KvEdCommand* KvEdCommandStack::lookupCommand(const KvString& name) const
{
    // addCommand() accepts an empty local name, which an empty search would match without the
    // first test.
    for (const auto& known : m_commands)
        if (!name.empty() && (sameName(known->globalName, name) || sameName(known->localName, name)))
            return known.get();
    return nullptr;
}

Korv::ErrorStatus kvedGetCommandForDocument(const KvApDocument* document, KvString& name, bool localName)
{
    const KvEdCommand* active = document ? kvedCommandStack()->lookupCommand(activeCommand(document)) : nullptr;
    if (!active)
        return Korv::kNotApplicable;
    name = localName ? active->localName : active->globalName;
    return Korv::kOk;
}

bool kvedInitDialog(bool useDialog)
{
    static bool setting = false;
    // Returns the setting from before the call, so that a caller can put it back.
    return std::exchange(setting, useDialog);
}

void kvutPrintf(std::wstring_view format, std::initializer_list<KvFormatField> fields)
{
    frontend().print(ms_vswprintf(format, fields));
}

int kvedPrompt(const KvString& text)
{
    if (!text.empty())
        frontend().print(text);
    frontend().promptChanged();
    return Korv::kResultNormal;
}

int kvedInitGet(int, const KvString& keywords)
{
    // "Ja Nein_Yes No" gives Ja and Nein as local and Yes and No as English keywords. Without an
    // underscore the English list stays empty.
    const QString list = toQt(keywords);
    lasting<Keywords>() = {list.section('_', 0, 0).split(' ', Qt::SkipEmptyParts),
                           list.section('_', 1).split(' ', Qt::SkipEmptyParts)};
    return Korv::kResultNormal;
}

int kvedGetKword(const wchar_t* prompt, wchar_t* buffer, std::size_t size)
{
    // Taking the keywords out leaves an empty set behind, so they serve one question even when it
    // is cancelled.
    const Keywords keywords = std::exchange(lasting<Keywords>(), {});
    const std::optional<KvString> answer = answerTo(prompt, Answer::kWord);
    // The buffer is emptied first, so a cancelled or unmatched answer leaves no old text in it.
    copyIfFits(L"", buffer, size);
    if (!answer)
        return Korv::kResultCancelled;
    if (answer->empty())
        return Korv::kResultNone;

    // A leading underscore selects the English list. Either way the English keyword is delivered:
    // with "Ja Nein_Yes No", Nein is found at index 1 and gives No. Where there is no English
    // counterpart, the accepted keyword itself is delivered.
    const QStringList& accepted = answer->starts_with(L'_') ? keywords.english : keywords.local;
    for (qsizetype index = 0; index < accepted.size(); ++index)
        if (isKeyword(*answer, accepted[index].toStdWString()))
            return deliver(keywords.english.value(index, accepted[index]).toStdWString(), buffer, size);
    return Korv::kResultError;
}

int kvedGetString(int acceptSpaces, const wchar_t* prompt, wchar_t* buffer, std::size_t size)
{
    const std::optional<KvString> answer = answerTo(prompt, acceptSpaces ? Answer::kLine : Answer::kWord);
    copyIfFits(L"", buffer, size);
    return answer ? deliver(*answer, buffer, size) : Korv::kResultCancelled;
}

int kvedFindFile(const KvString& fileName, wchar_t* buffer, std::size_t size)
{
    const KvString found = findFile(fileName, currentFolder());
    const std::optional<FileStamp> stamp = stampOf(found);
    return stamp && stamp->isPlainFile ? deliver(found, buffer, size) : Korv::kResultError;
}

int kvedDefun(const KvString& name, int index)
{
    // emplace() keeps an existing entry, so defining a name twice fails and the first index stays.
    return lasting<ScriptFunctions>().emplace(name, index).second ? Korv::kResultNormal : Korv::kResultError;
}

int kvedUndef(const KvString& name, int index)
{
    const auto isNamed = [&](const auto& function) { return function.first == name && function.second == index; };
    return std::erase_if(lasting<ScriptFunctions>(), isNamed) > 0 ? Korv::kResultNormal : Korv::kResultError;
}

int tgm_queueexpr(const KvString& expression)
{
    say(L"This host runs no scripts: " + expression);
    return Korv::kResultError;
}

void kvedUpdateDisplay()
{
    frontend().displayChanged();
}

int kvedSetStatusBarProgressMeter(const KvString& label, int minimum, int maximum)
{
    frontend().showProgress(label, minimum, maximum);
    return Korv::kResultNormal;
}

int kvedSetStatusBarProgressMeterPos(int position)
{
    frontend().setProgress(position);
    return Korv::kResultNormal;
}

void kvedRestoreStatusBar()
{
    frontend().hideProgress();
}
