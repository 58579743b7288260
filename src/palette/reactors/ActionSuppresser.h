// Tells whether the host is between the start of one command and the end of another. The toolbar container owns one,
// to keep the tree still while a comparison is exported.
#pragma once

#include "palette/reactors/AttachedEditorReactor.h"

class ActionSuppresser : public AttachedEditorReactor {
public:
    ActionSuppresser(KvString startCommand, KvString endCommand);

    bool isSuppressing() const { return m_suppressing; }

    void commandWillStart(const wchar_t* name) override;
    void commandEnded(const wchar_t* name) override;
    void commandCancelled(const wchar_t* name) override;
    void commandFailed(const wchar_t* name) override { commandCancelled(name); }
    void quitWillStart() override;

private:
    KvString m_startCommand;
    KvString m_endCommand;
    bool m_suppressing = false;
};
