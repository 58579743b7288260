/*
 * Keeps one table, by file name, of plug-ins mapped with dlopen and of built-in modules that are
 * just lists of services and symbols. Loading and unloading go through setLoaded, which sends a
 * plug-in a message but enters or removes a built-in module's services itself. While a plug-in
 * handles a message it is the listening module, and the services it registers and its request to
 * be unlocked are credited to it. Symbols are then looked up by service among the loaded modules.
 */
#include "core/Modules.h"

#include "core/Application.h"
#include "core/Commands.h"
#include "core/Disk.h"
#include "core/Frontend.h"
#include "core/Lasting.h"
#include "core/Objects.h"
#include "core/PathAccess.h"
#include "core/References.h"
#include "core/SourceWatcher.h"
#include "core/TestHooks.h"

#include <dlfcn.h>

namespace korvel {
namespace {

using EntryPoint = int (*)(int message, void* applicationHandle);

struct Module : StandInModule {
    bool loaded = false;
    // Only for a plug-in.
    void* library = nullptr;
    EntryPoint entryPoint = nullptr;
    bool unlocked = false;
};

// A std::map keeps its entries in place when others are added, so a Module's address can serve as
// the application handle, and a plug-in may load another while the table is being walked.
struct Modules : std::map<KvString, Module> {
    Module* listening = nullptr; // The plug-in that is handling a message.
};

Modules& modules()
{
    return lasting<Modules>();
}

Module* findModule(const KvString& fileName)
{
    const auto known = modules().find(fileNameOf(fileName));
    return known == modules().end() ? nullptr : &known->second;
}

void send(Module& plugin, KvRxMessage message)
{
    // Messages nest: a plug-in that loads another from its entry function must be the listening
    // one again once the inner message is done.
    Module* outer = std::exchange(modules().listening, &plugin);
    callModule("a module's entry function", [&] { plugin.entryPoint(message, &plugin); });
    modules().listening = outer;
}

void setLoaded(Module& module, bool loaded)
{
    // The flag changes before any message is sent, so a repeated request, even one made from
    // within the entry function, ends here and nothing is announced twice.
    if (std::exchange(module.loaded, loaded) == loaded)
        return;
    // A plug-in registers its services itself, through kvrxRegisterService, while it handles the
    // message, so the dictionary is left alone here.
    if (module.entryPoint) {
        send(module, loaded ? kModuleLoaded : kModuleUnloading);
        return;
    }
    for (const KvString& service : module.services) {
        if (loaded)
            kvrxServiceDictionary()->add(service);
        else
            kvrxServiceDictionary()->remove(service);
    }
}

Korv::ErrorStatus openXrefFiles(KvDbObjectIdArray& blockIds, bool)
{
    // The first failure ends the loop; drawings opened for earlier ids are not closed again.
    for (const KvDbObjectId id : blockIds) {
        if (!stateOf<XrefState>(id))
            return Korv::kWrongClass;
        const KvString path = locateReference(id);
        if (const Korv::ErrorStatus status = checkReadable(path); status != Korv::kOk) {
            say(inQuotes(nameOf(id)) + L" cannot be opened: " + explain(status) + L".");
            return status;
        }
        if (!openDrawing(path))
            return Korv::kBadDrawing;
    }
    return Korv::kOk;
}

bool selectImageFile(const CStdStr<wchar_t>& title, CStdStr<wchar_t>& path)
{
    const std::vector<KvString> chosen =
        frontend().chooseFiles({.title = title.empty() ? L"Select Image File" : title.c_str(),
                                .description = L"Images",
                                .extensions = VnHostImageAppServices().fileExtensions(0),
                                .initialPath = path.empty() ? KvString() : fullPath(path, currentFolder())});
    // The path is both input and output: it sets where the dialog starts, and a cancelled dialog
    // leaves it as it was.
    if (!chosen.empty())
        path = chosen.front();
    return !chosen.empty();
}

template <class Function>
void* symbol(Function* function)
{
    return reinterpret_cast<void*>(function);
}

} // namespace

const KvString& programFolder()
{
    static const KvString* const folder = [] {
        Dl_info library{};
        // Asking for the address of a function in this very library yields the file that it was
        // mapped from. That name may be relative, hence the full path, worked out once and kept.
        dladdr(symbol(&programFolder), &library);
        return new KvString(folderOf(fullPath(kvutFromUtf8(library.dli_fname), processFolder())));
    }();
    return *folder;
}

void installModule(StandInModule standIn, bool loaded)
{
    // An older module of that name is unloaded first, so that its services leave the dictionary
    // before its entry is replaced.
    uninstallModule(standIn.fileName);
    Module& module = modules()[standIn.fileName];
    // Only the base part is assigned. The new entry keeps a null entry point and is not loaded, so
    // setLoaded takes the built-in route and does register the services when asked to load.
    static_cast<StandInModule&>(module) = std::move(standIn);
    setLoaded(module, loaded);
}

void uninstallModule(const KvString& fileName)
{
    if (Module* module = findModule(fileName)) {
        setLoaded(*module, false);
        modules().erase(fileNameOf(fileName));
    }
}

void installHostModules()
{
    for (auto& [name, module] : modules())
        if (!module.library)
            setLoaded(module, false);
    // Unloading comes before the erasure because setLoaded needs the entries' service lists.
    // Plug-ins have a library and stay, loaded or not.
    std::erase_if(modules(), [](const auto& entry) { return !entry.second.library; });

    const StandInModule hostModules[] = {
        {L"KvApp.bundle",
         {L"KorvKvApp"},
         {{L"AddDataLinkFileManagerReactor", symbol(addSourceReactor)},
          {L"RemoveDataLinkFileManagerReactor", symbol(removeSourceReactor)}}},
        {L"KvXopen.qrx", {L"KorvXopen"}, {{L"kvdbOpenXrefFile", symbol(openXrefFiles)}}},
        {L"kvUKTui.bundle", {L"UKTUI", L"UKTUI_QRX"}, {{L"dlgSelectImageFile", symbol(selectImageFile)}}},
        {L"uktfvx.fvx", {L"UKT"}},
        {L"KvDataLink.bundle", {L"KorvDataLink"}},
        {L"KvDgnIO.fvx"},
    };
    // They start unloaded: until something loads them, their services are not in the dictionary
    // and getSymbolAddress passes them over.
    for (const StandInModule& module : hostModules)
        installModule(module, false);
}

bool loadPlugin(const KvString& fileName)
{
    // A known module is not mapped again. A plug-in that was unloaded just gets the load message
    // once more, and a built-in module is loaded by the same call.
    if (!findModule(fileName)) {
        void* library = dlopen(kvutToUtf8(fullPath(fileName, programFolder())).c_str(), RTLD_NOW | RTLD_NODELETE);
        void* entryPoint = library ? dlsym(library, "kvrxEntryPoint") : nullptr;
        if (!entryPoint) {
            // dlerror explains a failure of either call above; the fallback text is for when it
            // has nothing to report.
            const char* reason = dlerror();
            say(inQuotes(fileName) + L" cannot be loaded: " +
                kvutFromUtf8(reason ? reason : "it has no entry function"));
            return false;
        }
        Module& plugin = modules()[fileNameOf(fileName)];
        plugin.library = library;
        plugin.entryPoint = reinterpret_cast<EntryPoint>(entryPoint);
    }
    setLoaded(*findModule(fileName), true);
    return true;
}

bool unloadPlugin(const KvString& fileName)
{
    Module* module = findModule(fileName);
    // A plug-in must have unlocked itself before it can be unloaded on request; a built-in module
    // has no library and needs no unlocking. unloadAllPlugins does not ask.
    if (!module || !module->loaded || (module->library && !module->unlocked))
        return false;
    setLoaded(*module, false);
    return true;
}

void sendToPlugins(KvRxMessage message)
{
    for (auto& [name, module] : modules())
        if (module.entryPoint && module.loaded)
            send(module, message);
}

void unloadAllPlugins()
{
    for (auto& [name, module] : modules())
        if (module.entryPoint)
            setLoaded(module, false);
}

} // namespace korvel

using namespace korvel;

void kvrxRegisterService(const KvString& name)
{
    kvrxServiceDictionary()->add(name);
    // Outside a message there is no listening plug-in, and the service goes into the dictionary
    // alone. The count keeps a plug-in that is loaded again from listing a service twice.
    if (Module* plugin = modules().listening; plugin && std::ranges::count(plugin->services, name) == 0)
        plugin->services.push_back(name);
}

bool KvRxDynamicLinker::unlockApplication(void* applicationHandle)
{
    Module* plugin = modules().listening;
    // Only the plug-in that is handling a message can unlock itself, and only with the handle it
    // was sent.
    if (!plugin || plugin != applicationHandle)
        return false;
    plugin->unlocked = true;
    return true;
}

bool KvRxDynamicLinker::registerMultiDocumentAware(void* applicationHandle)
{
    // The stand-in treats every module so.
    return applicationHandle && applicationHandle == modules().listening;
}

bool KvRxDynamicLinker::loadModule(const KvString& fileName, bool print, bool)
{
    // A module is worth trying if it is already in the table or has a file in the program folder.
    // `print` governs only the message below: loadPlugin reports its own failures regardless.
    if (findModule(fileName) || stampOf(fullPath(fileName, programFolder())))
        return loadPlugin(fileName);
    if (print)
        say(L"There is no module " + inQuotes(fileName) + L".");
    return false;
}

bool KvRxDynamicLinker::unloadModule(const KvString& fileName, bool)
{
    return unloadPlugin(fileName);
}

void* KvRxDynamicLinker::getSymbolAddress(const KvString& service, const KvString& symbol) const
{
    for (const auto& [name, module] : modules()) {
        if (!module.loaded || std::ranges::count(module.services, service) == 0)
            continue;
        // The first loaded module, in order of file name, that offers the service settles the
        // answer: if it lacks the symbol the result is null, and no later module is tried.
        if (module.library)
            return dlsym(module.library, kvutToUtf8(symbol).c_str());
        const auto found = module.symbols.find(symbol);
        return found == module.symbols.end() ? nullptr : found->second;
    }
    return nullptr;
}

bool kvrxLoadModule(const KvString& fileName, bool print, bool asCommand)
{
    return kvrxDynamicLinker()->loadModule(fileName, print, asCommand);
}

void* GetModuleHandle(const wchar_t* fileName)
{
    Module* module = findModule(fileName);
    return module && module->loaded ? module : nullptr;
}

unsigned SearchPathW(const wchar_t*, const wchar_t* fileName, const wchar_t*, unsigned size, wchar_t* buffer)
{
    if (!findModule(fileName))
        return 0;
    const KvString path = programFolder() + fileName;
    // The result is the length when the path was copied and one more when it did not fit, to count
    // the terminator: a path of 20 characters gives 20 or 21.
    return static_cast<unsigned>(path.size()) + (copyIfFits(path, buffer, size) ? 0 : 1);
}
