// Runtime classes, the system registry, services and the dynamic linker.
#pragma once

#include <korvel/Text.h>

#include <map>
#include <memory>

class KvRxObject;

// What is known of a class beyond its name and parent.
struct KvRxClassTraits {
    int drawingVersion = 0;
    int maintenanceVersion = 0;
    int proxyFlags = 0;
    KvRxObject* (*instantiate)() = nullptr;
    KvString dxfName{};
    KvString applicationName{};
    void (*createMembers)(void* context) = nullptr; // Called once, when the class is made.
    void* memberContext = nullptr;
};

// Describes one class; lives as long as the process.
class KvRxClass {
public:
    KvRxClass(KvString name, const KvRxClass* parent, KvRxClassTraits traits)
        : m_name(std::move(name)), m_parent(parent), m_traits(std::move(traits))
    {
    }

    const KvString& name() const { return m_name; }
    const KvRxClass* parent() const { return m_parent; }
    const KvRxClassTraits& traits() const { return m_traits; }

    bool isDerivedFrom(const KvRxClass* base) const
    {
        for (const KvRxClass* step = this; step; step = step->m_parent)
            if (step == base)
                return true;
        return false;
    }

private:
    KvString m_name;
    const KvRxClass* m_parent;
    KvRxClassTraits m_traits;
};

// The class factory. A class made under a name already known takes that name over.
const KvRxClass* kvrxNewClass(const KvString& name, const KvString& parentName, KvRxClassTraits traits = {});
const KvRxClass* kvrxFindClass(const KvString& name);
// Ends the process with a message.
[[noreturn]] void kvrxAbort(const KvString& reason);

class KvRxObject {
public:
    virtual ~KvRxObject() = default;

    static const KvRxClass* desc();
    virtual const KvRxClass* isA() const { return desc(); }
    bool isKindOf(const KvRxClass* base) const { return isA()->isDerivedFrom(base); }
};

// Declares a host class's descriptor, and a checked cast that answers null for null and for another class.
#define KV_RUNTIME_CLASS(Class)                                                                                        \
public:                                                                                                                \
    static const KvRxClass* desc();                                                                                    \
    const KvRxClass* isA() const override                                                                              \
    {                                                                                                                  \
        return desc();                                                                                                 \
    }                                                                                                                  \
    static auto* cast(KvRxObject* object)                                                                              \
    {                                                                                                                  \
        return kvrxCast<Class>(object);                                                                                \
    }                                                                                                                  \
    static auto* cast(const KvRxObject* object)                                                                        \
    {                                                                                                                  \
        return kvrxCast<const Class>(object);                                                                          \
    }

template <class T, class Object>
T* kvrxCast(Object* object)
{
    return object && object->isKindOf(T::desc()) ? static_cast<T*>(object) : nullptr;
}

// The messages that a module's kvrxEntryPoint(int message, void* applicationHandle) receives.
enum KvRxMessage : int { kModuleLoaded = 1, kModuleUnloading = 2, kDrawingLoaded = 3, kHostAboutToQuit = 13 };

class KvRxDynamicLinker : public KvRxObject {
public:
    // Without this, the host keeps the module until it quits.
    bool unlockApplication(void* applicationHandle);
    bool registerMultiDocumentAware(void* applicationHandle);

    bool loadModule(const KvString& fileName, bool print, bool asCommand);
    bool unloadModule(const KvString& fileName, bool asCommand);
    // Null when no loaded module offers the service, or that module lacks the symbol.
    void* getSymbolAddress(const KvString& service, const KvString& symbol) const;
};

class KvRxServiceDictionary : public KvRxObject {
public:
    bool has(const KvString& name) const { return m_services.contains(name); }
    void add(const KvString& name);
    // Hands the service object over; null when there is none.
    std::unique_ptr<KvRxObject> remove(const KvString& name);

private:
    std::map<KvString, std::unique_ptr<KvRxObject>> m_services;
};

// The system registry's entries: "DynamicLinker", "ServiceDictionary", "KORV_REGISTERED_COMMANDS", "Editor".
KvRxObject* kvrxSystemRegistryEntry(const KvString& key);

inline KvRxDynamicLinker* kvrxDynamicLinker()
{
    return dynamic_cast<KvRxDynamicLinker*>(kvrxSystemRegistryEntry(L"DynamicLinker"));
}

inline KvRxServiceDictionary* kvrxServiceDictionary()
{
    return dynamic_cast<KvRxServiceDictionary*>(kvrxSystemRegistryEntry(L"ServiceDictionary"));
}

bool kvrxServiceIsRegistered(const KvString& name);
void kvrxRegisterService(const KvString& name);
bool kvrxLoadModule(const KvString& fileName, bool print, bool asCommand);

// Non-null when the module is loaded.
void* GetModuleHandle(const wchar_t* fileName);
// Looks for a module file. Answers the length of its path, 0 when there is none, or the size needed.
unsigned SearchPathW(const wchar_t* path, const wchar_t* fileName, const wchar_t* extension, unsigned size,
                     wchar_t* buffer);

class KvRxVariablesDictionary {
public:
    // The fallback when the variable is missing or no short.
    static short getInt16(const KvString& name, short fallback);
};
