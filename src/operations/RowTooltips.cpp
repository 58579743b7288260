#include "operations/RowTooltips.h"

#include "operations/LocalStrings.h"

QString rowTooltip(XrefTreeNodeStatus status)
{
    using enum XrefTreeNodeStatus;
    static constexpr struct {
        XrefTreeNodeStatus status;
        const char* key;
        const char* defaultText;
    } kTooltips[] = {
        {kLoaded, "tooltipAttached", "Attached"},
        {kUnloaded, "tooltipUnloaded", "Unloaded"},
        {kOverlay, "tooltipOverlay", "Overlay"},
        {kUnloadedOverlay, "tooltipUnloaded", "Unloaded"},
        {kNotFound, "tooltipMissing", "Missing Reference"},
        {kUnreferenced, "tooltipUnreferenced", "Unreferenced"},
        {kNeedsReloading, "tooltipModified", "Externally Modified Reference"},
        {kComparable, "tooltipUnhandledComparable", "Xref was changed. Right click to compare changes."},
        {kInCompare, "tooltipInCompare", "Xref is currently in compare."},
    };
    for (const auto& tooltip : kTooltips)
        if (tooltip.status == status)
            return GetLocalString(tooltip.key, tooltip.defaultText);
    return {};
}
