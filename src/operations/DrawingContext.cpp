/*
 * Finds the drawing context by its name and reports a change to each of its reactors, or does
 * nothing without one.
 */
#include "operations/DrawingContext.h"

#include <korvel/Observers.h>

void updateDrawingContext()
{
    const KvOCDiContext* holder = KvOCDiContextManager::contextManager().contextWithName(L"KvDiDrawingContext");
    if (KvDiContext* context = KvDiContext::cast(holder ? holder->ptr() : nullptr)) {
        for (KvDiReactor* reactor : context->getReactors())
            reactor->objectChanged(context, nullptr, nullptr);
    }
}
