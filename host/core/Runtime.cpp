#include "core/Lasting.h"

#include <korvel/DataLinks.h>
#include <korvel/Documents.h>
#include <korvel/Editor.h>
#include <korvel/Images.h>
#include <korvel/Observers.h>
#include <korvel/Underlays.h>

#include <cstdio>
#include <deque>

using korvel::lasting;

namespace {

struct Classes {
    std::deque<KvRxClass> all;
    std::map<KvString, const KvRxClass*> byName;
};

const KvRxClass* addClass(const KvString& name, const KvRxClass* parent, KvRxClassTraits traits = {})
{
    Classes& classes = lasting<Classes>();
    return classes.byName[name] = &classes.all.emplace_back(name, parent, std::move(traits));
}

} // namespace

const KvRxClass* KvRxObject::desc()
{
    static const KvRxClass* const root = addClass(L"KvRxObject", nullptr);
    return root;
}

// Each is made while the library loads, after its parent, so that it can be found by name from the start.
#define KV_DEFINE_CLASS(Class, Parent)                                                                                 \
    static const KvRxClass* const descriptorOf##Class = addClass(L"" #Class, Parent::desc());                          \
    const KvRxClass* Class::desc()                                                                                     \
    {                                                                                                                  \
        return descriptorOf##Class;                                                                                    \
    }

KV_DEFINE_CLASS(KvDbObject, KvRxObject)
KV_DEFINE_CLASS(KvDbZombieObject, KvDbObject)
KV_DEFINE_CLASS(KvDbDictionary, KvDbObject)
KV_DEFINE_CLASS(KvDbBlockTable, KvDbObject)
KV_DEFINE_CLASS(KvDbBlockTableRecord, KvDbObject)
KV_DEFINE_CLASS(KvDbLayerTableRecord, KvDbObject)
KV_DEFINE_CLASS(KvDbLongTransaction, KvDbObject)
KV_DEFINE_CLASS(KvDbDataLink, KvDbObject)
KV_DEFINE_CLASS(KvDbLinkedTableData, KvDbObject)
KV_DEFINE_CLASS(KvDbRasterImageDef, KvDbObject)
KV_DEFINE_CLASS(KvDbUnderlayDefinition, KvDbObject)
KV_DEFINE_CLASS(KvDbDwfDefinition, KvDbUnderlayDefinition)
KV_DEFINE_CLASS(KvDbDgnDefinition, KvDbUnderlayDefinition)
KV_DEFINE_CLASS(KvDbPdfDefinition, KvDbUnderlayDefinition)
KV_DEFINE_CLASS(KvDbEntity, KvDbObject)
KV_DEFINE_CLASS(KvDbBlockReference, KvDbEntity)
KV_DEFINE_CLASS(KvDbRasterImage, KvDbEntity)
KV_DEFINE_CLASS(KvDbTable, KvDbEntity)
KV_DEFINE_CLASS(KvDbUnderlayReference, KvDbEntity)
KV_DEFINE_CLASS(KvDbPdfReference, KvDbUnderlayReference)
KV_DEFINE_CLASS(KvDiObservableDynamicObject, KvRxObject)
KV_DEFINE_CLASS(KvDiContext, KvDiObservableDynamicObject)

const KvRxClass* kvrxNewClass(const KvString& name, const KvString& parentName, KvRxClassTraits traits)
{
    const KvRxClass* made = addClass(name, kvrxFindClass(parentName), std::move(traits));
    if (made->traits().createMembers)
        made->traits().createMembers(made->traits().memberContext);
    return made;
}

const KvRxClass* kvrxFindClass(const KvString& name)
{
    const auto& byName = lasting<Classes>().byName;
    const auto known = byName.find(name);
    return known == byName.end() ? nullptr : known->second;
}

void kvrxAbort(const KvString& reason)
{
    std::fprintf(stderr, "Korvel: %s\n", kvutToUtf8(reason).c_str());
    std::abort();
}

KvRxObject* kvrxSystemRegistryEntry(const KvString& key)
{
    if (key == L"DynamicLinker")
        return &lasting<KvRxDynamicLinker>();
    if (key == L"ServiceDictionary")
        return &lasting<KvRxServiceDictionary>();
    if (key == L"KORV_REGISTERED_COMMANDS")
        return &lasting<KvEdCommandStack>();
    if (key == L"Editor")
        return &lasting<KvEditor>();
    return nullptr;
}

void KvRxServiceDictionary::add(const KvString& name)
{
    m_services.emplace(name, std::make_unique<KvRxObject>());
}

std::unique_ptr<KvRxObject> KvRxServiceDictionary::remove(const KvString& name)
{
    auto entry = m_services.extract(name);
    return entry ? std::move(entry.mapped()) : nullptr;
}

bool kvrxServiceIsRegistered(const KvString& name)
{
    return lasting<KvRxServiceDictionary>().has(name);
}
