/*
 * Defines the resource record; the empty braces zero its fields.
 */
#include "operations/ModuleResources.h"

KvResourceRecord KvXrefTybResource{};
