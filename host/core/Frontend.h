// What the core needs from whoever shows it: the window in the programs, a recorder in tests.
// The defaults are those of a host that nobody watches: nothing is shown and every question is declined.
#pragma once

#include <korvel/Dialogs.h>
#include <korvel/ObjectId.h>

#include <optional>

namespace korvel {

struct FileRequest {
    KvString title{};
    KvString description{};
    KvString extensions{};  // "xls;xlsx"
    KvString initialPath{}; // Full, or empty.
    bool several = false;
    bool forSaving = false;
};

class Frontend {
public:
    virtual ~Frontend() = default;

    // Plain text for the command line's history; it brings its own line breaks.
    virtual void print(const KvString& /*text*/) {}
    virtual void promptChanged() {}
    // Input was queued: call runUntilIdle() once the current event has been handled.
    virtual void workQueued() {}
    // The current drawing, its selection or its highlights may look different now.
    virtual void displayChanged() {}
    virtual void zoomTo(const KvDbObjectIdArray& /*entities*/) {}

    virtual int showMessage(const KvString& /*text*/, unsigned flags, const KvString& /*caption*/)
    {
        return flags & VnHostMessageBox::kYesNoButtons ? kAnswerNo : kAnswerOk;
    }
    virtual int askTask(const KvString& /*title*/, const KvString& /*question*/, const KvString& /*content*/)
    {
        return kAnswerNo;
    }
    // Asks before a modified drawing is closed: yes saves it, no discards the changes, cancel keeps it open.
    virtual KvDialogAnswer askToSave(const KvApDocument&) { return kAnswerNo; }
    // Empty when cancelled.
    virtual std::vector<KvString> chooseFiles(const FileRequest&) { return {}; }
    // Shows the full paths of blocked files; answers the folders to grant, or nothing when cancelled.
    virtual std::optional<std::vector<KvString>> askForAccess(const std::vector<KvString>& /*files*/) { return {}; }
    // A click on its link goes to runBalloonCallback().
    virtual void showBalloon(const KvApInfoBalloonDialogParams&) {}

    virtual void showProgress(const KvString& /*label*/, int /*minimum*/, int /*maximum*/) {}
    virtual void setProgress(int /*position*/) {}
    virtual void hideProgress() {}

    // Opens a file or a folder on the desktop.
    virtual bool openOnDesktop(const KvString& /*path*/) { return false; }
    // False when there is no such pane.
    virtual bool showPane(const KvString& /*identifier*/, bool /*show*/) { return false; }
    virtual void* mainWindow() { return nullptr; }
};

Frontend& frontend();
// The frontend stays the caller's; null goes back to the defaults.
void setFrontend(Frontend* frontend);

} // namespace korvel
