/*
 * Answers the vendor's dialog, balloon and analytics calls by handing them to the installed
 * Frontend, or to a lasting default one when none is set. A task dialog is first matched against a
 * small table, and one that matched can then be asked. The path access request translates both
 * ways: saved paths become full paths for the question, and the granted full paths are turned back
 * into the saved paths that the caller named.
 */
#include "core/BlockedFiles.h"
#include "core/Frontend.h"
#include "core/Overrides.h"
#include "core/PathAccess.h"

#include <algorithm>
#include <map>

using namespace korvel;

namespace {

struct TaskDialogText {
    const wchar_t* id;
    const wchar_t* title;
    const wchar_t* question;
};

constexpr wchar_t kTaskDialogFile[] = L"/KvTaskDialogs;component/TaskDialogs.xaml";
constexpr TaskDialogText kTaskDialogs[] = {
    {L"Korv.ExternalReferenceApplyPath", L"Repair Other References",
     L"Other references are missing too. Look for them in the same new place?"},
    {L"XrefCompare.Reload", L"Compare Changes",
     L"The reference had changed and has been reloaded. Compare the changes?"},
};

Frontend* theFrontend = nullptr;

} // namespace

namespace korvel {

Frontend& frontend()
{
    return theFrontend ? *theFrontend : lasting<Frontend>();
}

void setFrontend(Frontend* frontend)
{
    theFrontend = frontend;
}

} // namespace korvel

int VnHostMessageBox::simple(const KvString& text, unsigned flags, const wchar_t* caption)
{
    return frontend().showMessage(text, flags, caption && *caption ? caption : L"Korvel");
}

void* tgmw_korvMainWnd()
{
    return frontend().mainWindow();
}

bool VnHostTaskDialog::loadFromFile(const KvString& file, const KvString& dialogId, void*, int)
{
    // File and id must both match; otherwise title and question keep what they had, and the caller
    // gets false.
    for (const TaskDialogText& dialog : kTaskDialogs) {
        if (file == kTaskDialogFile && dialogId == dialog.id) {
            m_title = dialog.title;
            m_question = dialog.question;
            return true;
        }
    }
    return false;
}

int VnHostTaskDialog::showDialog(Vendrosk::Korvel::PAL::WindowingSystem::WindowHandle) const
{
    // Without a question there is nothing to show, so the answer is No and the frontend is not
    // called.
    return m_question.empty() ? kAnswerNo : frontend().askTask(m_title, m_question, m_content);
}

KvApHostDialogPathAccessRequest& KvApHostDialogPathAccessRequest::instance()
{
    return lasting<KvApHostDialogPathAccessRequest>();
}

int KvApHostDialogPathAccessRequest::show(KvApPathAccessRequestDialogParams& params)
{
    // A relative path starts at the folder of the drawing that holds it, which only its reference knows.
    std::map<KvString, std::vector<KvString>> filesBySavedPath;
    // One saved path can mean several files: "a.png" saved by drawings in /x and /y stands for
    // /x/a.png and /y/a.png, and access is asked for both.
    for (const BlockedFile& blocked : blockedFiles())
        filesBySavedPath[blocked.savedPath].push_back(blocked.fullPath);

    std::vector<KvString> files;
    for (const KvString& path : params.m_requested) {
        // A requested path that no blocked file has stands for itself. The entry made here is also
        // what the lookup after the question finds.
        const auto& meant = filesBySavedPath.try_emplace(path, std::vector{path}).first->second;
        files.insert(files.end(), meant.begin(), meant.end());
    }

    const std::optional<std::vector<KvString>> folders = requestAccess(files);
    params.m_granted = folders.value_or(std::vector<KvString>());
    // After the folders come the requested paths in their saved form, each if at least one of its
    // files is now granted. When no folder was granted the list stays empty.
    if (!params.m_granted.empty())
        std::ranges::copy_if(params.m_requested, std::back_inserter(params.m_granted), [&](const KvString& path) {
            return std::ranges::any_of(filesBySavedPath[path], isGranted);
        });
    // No value means that the question was cancelled, while an empty list counts as an answer.
    return folders ? 0 : kAnswerCancel;
}

KvApHostDialogInfoBalloon& KvApHostDialogInfoBalloon::instance()
{
    return lasting<KvApHostDialogInfoBalloon>();
}

void KvApHostDialogInfoBalloon::show(const KvApInfoBalloonDialogParams& params)
{
    frontend().showBalloon(params);
}

const KvOCDiContextManager& KvOCDiContextManager::contextManager()
{
    return lasting<KvOCDiContextManager>();
}

const KvOCDiContext* KvOCDiContextManager::contextWithName(const KvString& name) const
{
    // Static, because the caller receives a pointer that has to outlive the call.
    static const KvOCDiContext drawingContext{&lasting<KvDiContext>()};
    return name == L"KvDiDrawingContext" ? &drawingContext : nullptr;
}

KvUsageAnalytics* kvutUsageAnalytics()
{
    return overrides().analytics;
}
