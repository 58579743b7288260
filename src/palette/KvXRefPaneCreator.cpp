/*
 * Fills in the host's layout entry for the docked pane, under the same identifier as the floating
 * window.
 */
#include "palette/KvXRefPaneCreator.h"

#include "operations/LocalStrings.h"
#include "palette/DockState.h"
#include "palette/KvOCXrefManagerController.h"

QString KvXRefPaneCreator::paneIdentifier() const
{
    return kXrefPaneIdentifier;
}

KVPaneLayoutItem KvXRefPaneCreator::makePaneLayoutItem() const
{
    // The manager is first reached when the lambda runs, and each run returns the same shared
    // instance, not a new one.
    return {.paneIdentifier = paneIdentifier(),
            .targetPane = 1,
            .order = 3000,
            .tabOrder = 200,
            .tabIdentifier = "XRef",
            .tabTitle = GetLocalString("PaneTabTitle", "Reference"),
            .tabToolTip = GetLocalString("PaneTabToolTip", "Reference Palette"),
            .tabIconName = "Palette_Xref",
            .defaultLengthFactor = 10,
            .viewControllerCreator = [] { return &getXrefViewController(); }};
}
