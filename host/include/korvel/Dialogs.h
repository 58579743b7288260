// The host's dialog services. All are modal but the balloon, and all show their texts as plain text.
#pragma once

#include <korvel/Text.h>

#include <vector>

class KvApDocument;

enum KvDialogAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

class VnHostMessageBox {
public:
    enum Flags : unsigned { kYesNoButtons = 0x04, kWarningIcon = 0x30, kInformationIcon = 0x40 };

    // A null caption shows the product's name.
    static int simple(const KvString& text, unsigned flags, const wchar_t* caption);
};

namespace Vendrosk::Korvel::PAL::WindowingSystem {
struct WindowHandle {
    void* window = nullptr;
};
} // namespace Vendrosk::Korvel::PAL::WindowingSystem

void* tgmw_korvMainWnd();

// A yes-or-no question whose wording is the host's.
class VnHostTaskDialog {
public:
    bool loadFromFile(const KvString& file, const KvString& dialogId, void* owner, int flags);
    void setContentText(const KvString& text) { m_content = text; }
    int showDialog(Vendrosk::Korvel::PAL::WindowingSystem::WindowHandle parent) const;

private:
    KvString m_title;
    KvString m_question;
    KvString m_content;
};

class KvApPathAccessRequestDialogParams {
public:
    // Saved paths or found ones.
    void setRequestPaths(std::vector<KvString> paths) { m_requested = std::move(paths); }
    // The folders granted, and then each requested path that they cover, as it was spelt.
    const std::vector<KvString>& grantedPaths() const { return m_granted; }

private:
    friend class KvApHostDialogPathAccessRequest;
    std::vector<KvString> m_requested;
    std::vector<KvString> m_granted;
};

class KvApHostDialogPathAccessRequest {
public:
    static KvApHostDialogPathAccessRequest& instance();
    // 0 unless the person cancelled.
    int show(KvApPathAccessRequestDialogParams& params);
};

struct KvApInfoBalloonDialogParams {
    KvString title;
    KvString productName;
    KvString windowTitle;
    KvString heading;
    KvString message;
    KvString footnote;
    void* icon = nullptr;
    bool showCloseButton = true;
    KvString linkText;
    KvString linkAddress;

    bool closeOnLinkClick = false;
    const KvApDocument* closeWithDocument = nullptr;
    double timerInterval = 0; // Milliseconds; 0 stays until closed.
    // Runs on a click on the link, with the current document locked.
    void (*callback)(void* parameter) = nullptr;
    void* callbackParameter = nullptr;
};

class KvApHostDialogInfoBalloon {
public:
    static KvApHostDialogInfoBalloon& instance();
    void show(const KvApInfoBalloonDialogParams& params);
};
