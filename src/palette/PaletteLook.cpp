/*
 * Loads a themed PNG by name from the bundle xrefBundle() gives.
 */
#include "palette/PaletteLook.h"

#include "operations/LocalStrings.h"

#include <korvel/ui/Stylizer.h>

QIcon themedImage(const QString& name)
{
    return KvOCStylizer::getImage(name, xrefBundle(), "png");
}
