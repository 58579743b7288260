// The ways in which a test makes the host misbehave, or stands in for its other modules. resetForTest() undoes them.
#pragma once

#include <korvel/Documents.h>
#include <korvel/Editor.h>
#include <korvel/Observers.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

namespace korvel {

// kOpen: opening an object, directly or through a transaction, or upgrading it. kLoad: loading a drawing reference,
// an image or an underlay. kLock: locking a document. kChange: a setter of an open object, or erasing it.
enum class Call { kOpen, kLoad, kLock, kChange };

struct InjectedException : std::runtime_error {
    InjectedException() : std::runtime_error("injected exception") {}
};

// Makes the n-th such call from now, counting from 1, and the `times - 1` after it, fail with the status.
// For a drawing reference, the status becomes its read substatus.
void failNth(Call call, int n, Korv::ErrorStatus status = Korv::kInjectedFailure, int times = 1);
// Makes it throw InjectedException instead.
void throwAtNth(Call call, int n);
// Withdraws what is planned; answers whether a planned failure had happened.
bool stopFailing();

// Counted since the process began; tests look at differences.
struct CallCounts {
    long opens = 0;
    long loads = 0;
    long locks = 0;
    long graphs = 0;
    long graphNodes = 0;
    long fileChecks = 0;
    long decodes = 0; // Pictures whose pixels the image library decoded, to learn a header or to load or draw it, and
                      // PDF pages drawn.
};
CallCounts& callCounts();

// Makes the checking process that takes the next image job hang, die, take memory until it is stopped, or keep some
// memory after it decodes.
enum class CheckerFault { kHangs, kDies, kSwells, kLeaks };
void misbehaveInNextCheck(CheckerFault fault);
// Starts checkers from this program instead; the empty name goes back to the host's own.
void useCheckerProgram(const std::string& program);

// Makes a system variable read as the value, whatever its real type; the default value makes it unreadable.
void overrideVariable(const KvString& name, KvResultValue value = {});
void restoreVariables();

enum class Service {
    kApplicationServices,
    kDocumentManager,
    kLongTransactionManager,
    kImageServices,
    kResourceModules
};
// Makes the service's accessor answer null, or work again.
void withhold(Service service, bool withheld = true);

// Whatever the hooks above can spoil: a call, the asking for a service, or the reading of the variable so named.
using HostRequest = std::variant<Call, Service, KvString>;
// The watcher hears of each before it is answered. An empty one ends the watch.
void watchRequests(std::function<void(const HostRequest&)> watcher);

// A module that the dynamic linker can load. The host's own can be replaced by using their file names.
struct StandInModule {
    KvString fileName{};
    std::vector<KvString> services{}; // Registered while it is loaded.
    std::map<KvString, void*> symbols{};
};
void installModule(StandInModule module, bool loaded);
void uninstallModule(const KvString& fileName);

void setUsageAnalytics(KvUsageAnalytics* analytics);
void setProductLocale(const KvString& locale);
// Makes the file count as the local copy of the URL.
void setRemoteFile(const KvString& fileName, const KvString& url);
// Changes the document's file name without saving; it may be empty.
void setFileName(KvApDocument& document, const KvString& fileName);
// Begins a long transaction as REFEDIT does, but of any type.
KvDbObjectId beginLongTransaction(KvApDocument& document, KvDbLongTransaction::Type type, const KvString& name);

// The input waiting to run, oldest first.
struct QueuedInput {
    KvApDocument* document = nullptr;
    KvString text;
    bool activate = false;
    bool echo = false;
};
std::vector<QueuedInput> queuedInput();

} // namespace korvel
