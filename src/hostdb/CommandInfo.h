// The name of a host command, and tests of which one it is. They ignore case, and the empty name passes none.
#pragma once

#include <initializer_list>
#include <string>

class KvApDocument;

namespace KrxUtil {

class CommandInfo {
public:
    // The command active in the document, if any.
    explicit CommandInfo(const KvApDocument& document);
    // A registered command's local name becomes its global one.
    explicit CommandInfo(const wchar_t* name);

    bool operator==(const std::wstring& name) const { return isOneOf({name.c_str()}); }

    bool IsRedo() const { return isOneOf({L"REDO", L"MREDO"}); }
    bool IsUndo() const { return isOneOf({L"UNDO", L"U"}); }
    bool IsUndefine() const { return isOneOf({L"UNDEFINE"}); }
    bool IsRedefine() const { return isOneOf({L"REDEFINE"}); }
    bool IsPelvo() const { return isOneOf({L"PELVO"}); }
    bool IsRefEdit() const { return isOneOf({L"REFEDIT"}); }
    bool IsRefClose() const { return isOneOf({L"REFCLOSE"}); }
    bool IsMenuLoad() const { return isOneOf({L"MENU", L"CUILOAD", L"CUI", L"MENULOAD"}); }
    bool IsClose() const { return isOneOf({L"CLOSE"}); }
    bool IsQSave() const { return isOneOf({L"QSAVE"}); }
    bool IsQuit() const { return isOneOf({L"QUIT"}); }
    bool IsCloseAll() const { return isOneOf({L"CLOSEALL"}); }

private:
    bool isOneOf(std::initializer_list<const wchar_t*> names) const;

    std::wstring m_name;
};

} // namespace KrxUtil
