// An editor reactor that listens for as long as it lives.
#pragma once

#include <korvel/Editor.h>

class AttachedEditorReactor : public KvEditorReactor {
public:
    AttachedEditorReactor(const AttachedEditorReactor&) = delete;
    ~AttachedEditorReactor() override { detach(); }

protected:
    AttachedEditorReactor()
    {
        if (KvEditor* editor = kvedEditor())
            editor->addReactor(this);
    }

    void detach()
    {
        if (KvEditor* editor = kvedEditor())
            editor->removeReactor(this);
    }

    static bool isCommand(const wchar_t* name, std::wstring_view command) { return name && name == command; }
};
