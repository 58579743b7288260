/*
 * Turns the host's messages into the plug-in's life cycle. Loading the module sets up the
 * resources, the commands, the pane and the service name, in that order. Unloading takes down the
 * service and the palette first and the resources last. A quit message only sets isQuitting, which
 * the unload then hands to the palette, so the flag tells the palette something only if that
 * message came first.
 */
#include "plugin/EntryPoint.h"

#include "attach/AttachDialog.h"
#include "hostdb/CommandUtil.h"
#include "hostdb/Filters.h"
#include "hostdb/Guarded.h"
#include "hostdb/TextId.h"
#include "operations/KvXrefResourceManager.h"
#include "operations/LocalStrings.h"
#include "palette/XrefPalette.h"
#include "plugin/BlockedFiles.h"
#include "plugin/XrefClose.h"

#include <korvel/Runtime.h>

bool isQuitting = false;

namespace {

constexpr wchar_t kServiceName[] = L"KvXref";
constexpr wchar_t kCommandGroup[] = L"KvXref";
constexpr wchar_t kResourceModule[] = L"KvXrefTybRes.dll";

// Their bits are the host's business.
constexpr int kShowPaletteFlags = 0;
constexpr int kAttachFlags = 2;
constexpr int kCommandLineAttachFlags = 0x800003;

void addCommands()
{
    CommandUtil::addCommand(kCommandGroup, L"EXTERNALREFERENCES", LoadText(TextId::kShowPaletteCommand),
                            ShowXrefManager, kShowPaletteFlags);
    CommandUtil::addCommand(kCommandGroup, L"XATTACH", getLocalizedString(L"XATTACH", xrefBundle()), xattach,
                            kAttachFlags);
    CommandUtil::addCommand(kCommandGroup, L"-XATTACH", L"-XATTACH", xattachCommand, kCommandLineAttachFlags);
    Command::XrefClose::add(kCommandGroup);
}

void startUp(void* applicationHandle)
{
    if (KvRxDynamicLinker* linker = kvrxDynamicLinker()) {
        linker->unlockApplication(applicationHandle);
        linker->registerMultiDocumentAware(applicationHandle);
    }
    initResourceManager();
    // Comes before addCommands, whose LoadText call needs the numbered texts of this module.
    SetResourceInstance(LoadLibrary(kResourceModule));
    Filters::FileTypeCollection::Forget();
    addCommands();
    registerXRefPane();
    // A name that is registered already is left as it is, so a second start adds no second
    // registration.
    if (!kvrxServiceIsRegistered(kServiceName))
        kvrxRegisterService(kServiceName);
}

// The commands and the pane stay registered, so they must cope without icons and numbered texts.
void shutDown()
{
    if (KvRxServiceDictionary* services = kvrxServiceDictionary())
        services->remove(kServiceName);
    // The palette goes while the resource manager and the resource module are still there. The
    // module's handle is freed last.
    UnloadXrefManager(isQuitting);
    uninitResourceManager();
    FreeLibrary(GetResourceInstance());
}

} // namespace

int kvrxEntryPoint(int message, void* applicationHandle)
{
    Util::Guarded([&] {
        switch (message) {
        case kModuleLoaded:
            startUp(applicationHandle);
            break;
        case kModuleUnloading:
            shutDown();
            break;
        case kDrawingLoaded:
            // Passes true because the call does nothing with false.
            handleAccessDeniedXrefs(true);
            break;
        case kHostAboutToQuit:
            isQuitting = true;
            break;
        default:
            break;
        }
    });
    // Stands outside the guarded body, so an unknown message gets the same answer as a handled
    // one.
    return Korv::kOk;
}

void RefreshXrefPalette()
{
    RefreshXrefMgr();
}

KvResourceHandle hResDllKvArray()
{
    return nullptr;
}
