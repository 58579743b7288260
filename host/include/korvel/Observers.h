// Two ways in which a module tells the rest of the host what happened.
#pragma once

#include <korvel/Runtime.h>

#include <vector>

class KvDiObservableDynamicObject;

class KvDiReactor {
public:
    virtual ~KvDiReactor() = default;
    // Null for both arguments means that anything may have changed.
    virtual void objectChanged(KvDiObservableDynamicObject* object, const wchar_t* property, const void* value) = 0;
};

class KvDiObservableDynamicObject : public KvRxObject {
    KV_RUNTIME_CLASS(KvDiObservableDynamicObject)

    std::vector<KvDiReactor*> getReactors() const { return m_reactors; }
    void addReactor(KvDiReactor* reactor) { m_reactors.push_back(reactor); }
    void removeReactor(KvDiReactor* reactor) { std::erase(m_reactors, reactor); }

private:
    std::vector<KvDiReactor*> m_reactors;
};

class KvDiContext : public KvDiObservableDynamicObject {
    KV_RUNTIME_CLASS(KvDiContext)
};

struct KvOCDiContext {
    KvRxObject* ptr() const { return object; }
    KvRxObject* object = nullptr;
};

class KvOCDiContextManager {
public:
    static const KvOCDiContextManager& contextManager();
    // Null for any name but "KvDiDrawingContext".
    const KvOCDiContext* contextWithName(const KvString& name) const;
};

class KvUsageAnalytics {
public:
    virtual ~KvUsageAnalytics() = default;
    virtual bool isEnabled() const = 0;
    virtual void waypointReached(const KvString& waypoint, const KvString& state, const KvString& attribute,
                                 const KvString& value) = 0;
};

// Null unless a test provides one: the stand-in collects nothing.
KvUsageAnalytics* kvutUsageAnalytics();

// Records whether the external-references palette is shown (1) or hidden (0), which "ERSTATE" then reads.
void ERSetState(short state);
