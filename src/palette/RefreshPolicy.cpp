// When the manager rebuilds the tree. It does not track single changes: it knows which commands can change a reference.

#include "palette/KvOCXrefManagerController.h"

#include "hostdb/Guarded.h"
#include "hostdb/Kved.h"
#include "palette/KvOCXRefViewContainerController.h"

#include <QStringList>

namespace {

bool changesReferences(const QString& command)
{
    static const QStringList kCommands{
        "XATTACH",    "-XATTACH",      "-XREF",         "-IMAGE",  "IMAGEATTACH",    "-IMAGEATTACH",
        "ATTACH",     "ERASE",         "QSAVE",         "SAVE",    "SAVEAS",         "PDFATTACH",
        "-PDFATTACH", "ITDLC",         "DATALINKEDIT",  "-TABLE",  "DATALINKUPDATE", "PASTECLIP",
        "-PDFIMPORT", "PDFIMPORT",     "COMPAREWORKER", "COMPARE", "-COMPARE",       "COMPAREEXPORTWORKER",
        "XCOMPARE",   "XCOMPARECLOSE",
    };
    return kCommands.contains(command);
}

bool isUndoOrRedo(const QString& command)
{
    static const QStringList kCommands{"U", "UNDO", "REDO", "MREDO"};
    return kCommands.contains(command);
}

} // namespace

void KvOCXrefManagerController::refresh()
{
    // Cleared first: a rebuild that throws must not keep all later ones from being scheduled.
    m_pendingRefersh = false;
    if (m_xrefContainerController)
        m_xrefContainerController->refresh();
}

void KvOCXrefManagerController::setNeedsRefresh(bool needed)
{
    if (needed == m_pendingRefersh)
        return;
    m_pendingRefersh = needed;
    // By then every reactor has heard of the command's end.
    if (needed)
        m_refreshTimer.start();
}

void KvOCXrefManagerController::onCommandWillStart(const QString& /*name*/)
{
    if (!m_cmdWatchFeatures)
        return;
    kved::GetVar(SysVar::kFileDia, m_oldFileDia);
    kved::SetVar(SysVar::kFileDia, static_cast<short>(m_cmdWatchFeatures.testFlag(kFileDiaAutoOn)));
}

void KvOCXrefManagerController::resetCmdWatch()
{
    if (!m_cmdWatchFeatures)
        return;
    kved::SetVar(SysVar::kFileDia, m_oldFileDia);
    m_cmdWatchFeatures.setFlag(m_cmdWatchFeatures.testFlag(kFileDiaAutoOn) ? kFileDiaAutoOn : kFileDiaAutoOff, false);
}

void KvOCXrefManagerController::onCommandEnded(const QString& name)
{
    resetCmdWatch();
    if (changesReferences(name)) {
        setNeedsRefresh(true);
    } else if (isUndoOrRedo(name)) {
        if (std::exchange(m_dbReactor.m_needRefreshXrefMgr, false))
            setNeedsRefresh(true);
        // The start or the end of an in-place edit may be what was undone.
        followRefEditState();
    }
}

void KvOCXrefManagerController::onCommandCancelled(const QString& name)
{
    resetCmdWatch();
    // It may have attached some pages by then.
    if (name == "PDFATTACH" && m_xrefContainerController)
        m_xrefContainerController->refresh();
}

void KvOCXrefManagerController::onCommandFailed(const QString& /*name*/)
{
    resetCmdWatch();
}

bool KvOCXrefManagerController::xrefIsUnhandledComparable(const KvDbObjectId& id)
{
    return m_comparableXrefs.contains(id) && !m_dwgXrefReactor.xrefIsHandledComparable(id);
}
