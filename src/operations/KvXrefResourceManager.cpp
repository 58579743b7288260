/*
 * Keeps one shared holder of icons between initResourceManager() and uninitResourceManager(). A
 * getter fills its member through loaded() on first use, while updateResource() overwrites the
 * members at once, including those not yet asked for.
 */
#include "operations/KvXrefResourceManager.h"

#include "operations/LocalStrings.h"

#include <korvel/ui/Stylizer.h>

std::unique_ptr<KvXrefResourceManager> resourceManager;

const QIcon& KvXrefResourceManager::loaded(QIcon& held, const char* name)
{
    if (held.isNull())
        held = LoadKvXrefImage(name, "png");
    return held;
}

void KvXrefResourceManager::updateResource()
{
#define KVXREF_RELOAD(getter, name) m_##getter = LoadKvXrefImage(name, "png");
    KVXREF_ROW_ICONS(KVXREF_RELOAD)
#undef KVXREF_RELOAD
}

void initResourceManager()
{
    if (!resourceManager)
        resourceManager = std::make_unique<KvXrefResourceManager>();
}

void uninitResourceManager()
{
    resourceManager.reset();
}

QIcon xrefIcon(XrefIcon getter)
{
    // Testing the holder first matters, as the call dereferences it; the icon is returned as a
    // copy.
    return resourceManager && getter ? (*resourceManager.*getter)() : QIcon();
}

QIcon LoadKvXrefImage(const QString& name, const QString& type)
{
    return KvOCStylizer::getImage(name, xrefBundle(), type);
}
