#include <korvel/ui/UiManager.h>

#include "core/Reactors.h"

#include <korvel/Documents.h>
#include <korvel/Editor.h>

namespace {

// Hands the notices of the document manager and the editor on to the delegates.
class Relay : public KvApDocManagerReactor, public KvEditorReactor {
public:
    static Relay& instance()
    {
        // Delegates may be removed while the process ends, so this is never destroyed.
        static auto* const relay = new Relay;
        return *relay;
    }

    void documentActivated(KvApDocument* document) override
    {
        delegates.tell([=](KvOCUiHostReactor& delegate) { delegate.documentActivated(document); });
    }

    void documentToBeDestroyed(KvApDocument* document) override
    {
        delegates.tell([=](KvOCUiHostReactor& delegate) { delegate.documentToBeDestroyed(document); });
    }

    void pickfirstModified() override
    {
        delegates.tell([](KvOCUiHostReactor& delegate) { delegate.pickfirstModified(); });
    }

    korvel::Reactors<KvOCUiHostReactor> delegates;
};

} // namespace

KvOCUiManager& KvOCUiManager::host()
{
    static KvOCUiManager manager;
    return manager;
}

void KvOCUiManager::addDelegate(KvOCUiHostReactor* delegate)
{
    Relay& relay = Relay::instance();
    relay.delegates.add(delegate);
    if (KvApDocManager* documents = kvapDocManager())
        documents->addReactor(&relay);
    if (KvEditor* editor = kvedEditor())
        editor->addReactor(&relay);
}

void KvOCUiManager::removeDelegate(KvOCUiHostReactor* delegate)
{
    Relay::instance().delegates.remove(delegate);
}
