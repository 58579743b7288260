// Passes the host's command events on to the manager. The tree controller owns it, and adds it to the editor.
#pragma once

#include <korvel/Editor.h>

class KvXRefEditorReactor : public KvEditorReactor {
public:
    void commandWillStart(const wchar_t* name) override;
    void commandEnded(const wchar_t* name) override;
    void commandCancelled(const wchar_t* name) override;
    void commandFailed(const wchar_t* name) override;

    // From a command's start until it ends, is cancelled or fails.
    bool commandActive = false;
};
