// What a row's tooltip says of its state. The details panel words the states that both show in the same way.
#pragma once

#include "operations/XrefTreeNodeStatus.h"

#include <QString>

// The null string for a state that has no tooltip.
QString rowTooltip(XrefTreeNodeStatus status);
