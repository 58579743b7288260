// The editor: commands, system variables, the command line, selection and display.
#pragma once

#include <korvel/Blocks.h>

class KvApDocument;

// Commands are reported by their global names, in capitals.
class KvEditorReactor : public KvRxObject {
public:
    virtual void commandWillStart(const wchar_t*) {}
    virtual void commandEnded(const wchar_t*) {}
    virtual void commandCancelled(const wchar_t*) {}
    virtual void commandFailed(const wchar_t*) {}
    virtual void xrefSubcommandReloadItem(KvDbDatabase*, int /*activity*/, KvDbObjectId /*blockId*/) {}
    virtual void modelessOperationWillStart(const wchar_t*) {}
    virtual void modelessOperationEnded(const wchar_t*) {}
    virtual void pickfirstModified() {}
    virtual void quitWillStart() {}
};

class KvEditor : public KvRxObject {
public:
    void addReactor(KvEditorReactor* reactor);
    void removeReactor(KvEditorReactor* reactor);
};

inline KvEditor* kvedEditor()
{
    return dynamic_cast<KvEditor*>(kvrxSystemRegistryEntry(L"Editor"));
}

struct KvRxResourceInstance {
    static KvRxResourceInstance empty() { return {}; }
};

struct KvEdCommand {
    KvString group;
    KvString globalName;
    KvString localName;
    int flags = 0;
    std::function<void()> handler;
};

class KvEdCommandStack : public KvRxObject {
public:
    // Refuses a global name that is taken.
    Korv::ErrorStatus addCommand(const KvString& group, const KvString& globalName, const KvString& localName,
                                 int flags, std::function<void()> handler, void* uiContext = nullptr,
                                 int functionCode = -1, KvRxResourceInstance resources = {},
                                 const KvEdCommand** added = nullptr);
    Korv::ErrorStatus removeCommand(const KvString& group, const KvString& globalName);
    // By global or local name, without regard to case.
    const KvEdCommand* lookupCommand(const KvString& name) const;

private:
    std::vector<std::unique_ptr<KvEdCommand>> m_commands;
};

inline KvEdCommandStack* kvedCommandStack()
{
    return dynamic_cast<KvEdCommandStack*>(kvrxSystemRegistryEntry(L"KORV_REGISTERED_COMMANDS"));
}

// Runs a command at once: its name, then one answer for each prompt.
int kvedCommandS(const KvArray<KvString>& words);
// Fails when no command is active in the document.
Korv::ErrorStatus kvedGetCommandForDocument(const KvApDocument* document, KvString& name, bool localName);
// Sets whether the next command may use a dialog although a script drives it; answers the previous setting.
bool kvedInitDialog(bool useDialog);

// What lies between the two notices is one undo step, together with the input queued meanwhile.
void kvedSendModelessOperationStart(const wchar_t* globalName);
void kvedSendModelessOperationEnded(const wchar_t* globalName);

// A system variable's value.
struct KvResultValue {
    int restype = Korv::kResultNone; // Korv::kTypeShort or Korv::kTypeText.
    short integer = 0;
    KvString text{};
};

int kvedGetVar(const KvString& name, KvResultValue& value);
int kvedSetVar(const KvString& name, const KvResultValue& value);
// The bits of "DBMOD" that do not count as changes.
int kvedGetDbModIgnoreMask();
bool IsCurrentDwgNamed();
// The folder of the drawing that the database's document stands for.
bool kvedGetDocumentPrefixStr(const KvDbDatabase* database, KvString& prefix);
// Whether the document (any, for null) is about to be switched to or from.
bool kvedPendingFiberlessDocSwitch(const KvApDocument* document);

void kvutPrintf(std::wstring_view format, std::initializer_list<KvFormatField> fields = {});
// Prints plain text and shows the command prompt again.
int kvedPrompt(const KvString& text);

// Keywords for the next kvedGetKword: local ones, an underscore, English ones; blanks in between.
int kvedInitGet(int flags, const KvString& keywords);
// These read the input typed ahead of a running command, and are cancelled without any. An answer that does not fit
// the buffer, terminator included, is an error.
int kvedGetKword(const wchar_t* prompt, wchar_t* buffer, std::size_t size);
int kvedGetString(int acceptSpaces, const wchar_t* prompt, wchar_t* buffer, std::size_t size);
// Searches the current drawing's folder and the project's search path.
int kvedFindFile(const KvString& fileName, wchar_t* buffer, std::size_t size);
Korv::ErrorStatus kvedSyncFileOpen(const KvString& path, const wchar_t* password);

// The stand-in has no script interpreter: it keeps the table of functions, and says so when an expression is queued.
int kvedDefun(const KvString& name, int index);
int kvedUndef(const KvString& name, int index);
int tgm_queueexpr(const KvString& expression);

// Selection sets belong to the host, and each one made must be freed.
enum class KvSelectionSet : std::uint64_t {};
enum class KvEntityName : std::uint64_t {};

// A new set of the entities picked in the current drawing, which may be empty.
int kvedSSGetFirst(KvSelectionSet& picked);
// Null empties the drawing's selection.
int kvedSSSetFirst(const KvSelectionSet* picked, const KvSelectionSet* gripped);
// Adds to `existing`, or makes a new set when that is null.
int kvedSSAdd(KvEntityName entity, const KvSelectionSet* existing, KvSelectionSet& result);
int kvedSSLength(KvSelectionSet set, int& length);
int kvedSSName(KvSelectionSet set, int index, KvEntityName& entity);
int kvedSSFree(KvSelectionSet set);
Korv::ErrorStatus kvdbGetObjectId(KvDbObjectId& id, KvEntityName entity);
Korv::ErrorStatus kvdbGetEntityName(KvEntityName& entity, KvDbObjectId id);

// Whether the pointer resting on the path's outermost entity has lit it up.
bool kvedIsHighlightedForRollover(const KvDbFullSubentPath& path);
void kvedUpdateDisplay();

int kvedSetStatusBarProgressMeter(const KvString& label, int minimum, int maximum);
int kvedSetStatusBarProgressMeterPos(int position);
void kvedRestoreStatusBar();
