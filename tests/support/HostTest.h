// The fixture of every test that needs the host: a fresh one, a temporary project folder, and a frontend that records
// what it is shown. The test fails if it leaves the host's idle check broken.
#pragma once

#include "core/Application.h"
#include "core/Frontend.h"
#include "core/PathAccess.h"
#include "core/TestHooks.h"
#include "support/Project.h"

#include <gtest/gtest.h>

#include <deque>

class RecordingFrontend : public korvel::Frontend {
public:
    KvString printed;
    std::vector<KvString> messages; // The texts of message boxes.
    std::vector<KvString> tasks;    // The contents of task dialogs.
    std::vector<korvel::FileRequest> fileRequests;
    std::vector<std::vector<KvString>> accessRequests;
    std::vector<KvApInfoBalloonDialogParams> balloons;
    std::vector<int> progress;
    std::vector<KvString> openedOnDesktop;
    KvDbObjectIdArray zoomedTo;

    // Each dialog takes the next of its answers; without one it is declined.
    std::deque<int> answers; // For yes-or-no message boxes and task dialogs.
    std::deque<std::vector<KvString>> chosenFiles;
    std::deque<std::vector<KvString>> grants;

    void print(const KvString& text) override { printed += text; }
    void zoomTo(const KvDbObjectIdArray& entities) override { zoomedTo = entities; }
    int showMessage(const KvString& text, unsigned flags, const KvString& caption) override;
    int askTask(const KvString& title, const KvString& question, const KvString& content) override;
    std::vector<KvString> chooseFiles(const korvel::FileRequest& request) override;
    std::optional<std::vector<KvString>> askForAccess(const std::vector<KvString>& files) override;
    void showBalloon(const KvApInfoBalloonDialogParams& balloon) override { balloons.push_back(balloon); }
    void setProgress(int position) override { progress.push_back(position); }
    bool openOnDesktop(const KvString& path) override;
};

class HostTest : public testing::Test {
protected:
    HostTest();
    ~HostTest() override;

    // Writes the drawing as "Main.dwg" (see Project::writeDrawing) and opens it.
    KvApDocument& open(const std::string& keys = "");
    KvApDocument& openFile(const std::string& name);
    // Types a line and lets the host go idle.
    void run(const KvString& line);
    // Runs queued input and pending Qt events until there are none, then makes the idle check.
    void goIdle();

    // Of the current drawing.
    KvApDocument& document() const;
    KvDbDatabase& database() const;
    // These fail the test when there is no such object. "Site|Aerial" looks in the drawing attached as Site.
    KvDbObjectId blockId(const KvString& name) const;
    KvDbObjectId definitionId(const KvString& name) const; // Of an image, an underlay or a data link.
    KvDbObjectId entityId(const KvString& tag) const;
    // Saves the drawing and answers the file's text.
    std::string savedText();

    Project project;
    RecordingFrontend frontend;
};

// Write-locks the current document for the length of a scope, as a command would.
struct LockedForTest : KvAxDocLock {
    LockedForTest() : KvAxDocLock(curDwg(), kNormalLock) {}
};
