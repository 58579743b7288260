// Database objects: opening and closing them, transactions, iteration and filing.
//
// An object may be open for reading many times or for writing once. Writing needs the document's lock. Changing an
// object that is not open for writing, or closing one that is not open, is a breach that the idle check reports.
#pragma once

#include <korvel/ObjectId.h>
#include <korvel/Runtime.h>

#include <type_traits>
#include <utility>

struct KvDbImpObject;

namespace KvDb {
enum OpenMode : int { kRead = 0, kWrite = 1 };
}

// Carries an object's fields to and from a file, an undo record or a copy.
class KvDbDwgFiler {
public:
    virtual ~KvDbDwgFiler() = default;

    virtual bool isFileFiler() const = 0;
    virtual Korv::ErrorStatus filerStatus() const = 0;
    virtual Korv::ErrorStatus writeBool(bool value) = 0;
    virtual Korv::ErrorStatus writeInt32(std::int32_t value) = 0;
    virtual Korv::ErrorStatus writeUInt32(std::uint32_t value) = 0;
    virtual Korv::ErrorStatus writeString(const wchar_t* value) = 0;
    virtual Korv::ErrorStatus readBool(bool& value) = 0;
    virtual Korv::ErrorStatus readInt32(std::int32_t& value) = 0;
    virtual Korv::ErrorStatus readUInt32(std::uint32_t& value) = 0;
    // The reader frees the text with kvutDelBuffer.
    virtual Korv::ErrorStatus readString(wchar_t*& value) = 0;
};

class KvDbDxfFiler;

class KvDbObject : public KvRxObject {
    KV_RUNTIME_CLASS(KvDbObject)

    KvDbObject();
    ~KvDbObject() override;

    KvDbObjectId objectId() const;
    KvDbObjectId ownerId() const;
    KvDbDatabase* database() const;
    bool isErased() const;
    // An object whose data the host keeps but cannot work with.
    bool isAZombie() const;

    Korv::ErrorStatus close();
    Korv::ErrorStatus subClose() { return Korv::kOk; }
    Korv::ErrorStatus upgradeOpen();
    Korv::ErrorStatus downgradeOpen();
    Korv::ErrorStatus erase();
    // Insists that the object is open for writing and marks it modified, so that what shows it is regenerated.
    void assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
    // Keeps the object out of saved files.
    void setNonPersistent();
    // For a definition: the entities that show it.
    KvDbObjectIdArray persistentReactors() const;

    virtual Korv::ErrorStatus dwgInFields(KvDbDwgFiler*) { return Korv::kOk; }
    virtual Korv::ErrorStatus dwgOutFields(KvDbDwgFiler*) const { return Korv::kOk; }
    virtual Korv::ErrorStatus dxfInFields(KvDbDxfFiler*) { return Korv::kOk; }
    virtual Korv::ErrorStatus dxfOutFields(KvDbDxfFiler*) const { return Korv::kOk; }

    // The host's own side of the object.
    KvDbImpObject& imp() const { return *m_imp; }

private:
    std::unique_ptr<KvDbImpObject> m_imp;
};

// Stands for an object of a class that the host does not know.
class KvDbZombieObject : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbZombieObject)
};

// Opens the object, or nulls the pointer. A null class accepts any.
Korv::ErrorStatus kvdbOpenObject(KvDbObject*& object, KvDbObjectId id, KvDb::OpenMode mode, bool openErased,
                                 const KvRxClass* wantedClass);

template <class T>
Korv::ErrorStatus kvdbOpenObject(T*& object, KvDbObjectId id, KvDb::OpenMode mode, bool openErased = false)
{
    KvDbObject* opened = nullptr;
    const Korv::ErrorStatus status = kvdbOpenObject(opened, id, mode, openErased, T::desc());
    object = static_cast<T*>(opened);
    return status;
}

// Keeps one object open for the length of a scope.
template <class T>
class KvDbObjectPointer {
public:
    KvDbObjectPointer() = default;
    KvDbObjectPointer(KvDbObjectId id, KvDb::OpenMode mode, bool openErased = false)
    {
        m_status = kvdbOpenObject(m_object, id, mode, openErased);
    }
    KvDbObjectPointer(KvDbObjectPointer&& other) noexcept { *this = std::move(other); }
    KvDbObjectPointer& operator=(KvDbObjectPointer&& other) noexcept
    {
        close();
        m_object = std::exchange(other.m_object, nullptr);
        m_status = std::exchange(other.m_status, Korv::kNotOpen);
        return *this;
    }
    ~KvDbObjectPointer() { close(); }

    T* object() const { return m_object; }
    Korv::ErrorStatus openStatus() const { return m_status; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    void close()
    {
        if (T* open = std::exchange(m_object, nullptr)) {
            open->close();
            m_status = Korv::kNotOpen;
        }
    }

private:
    T* m_object = nullptr;
    Korv::ErrorStatus m_status = Korv::kNotOpen;
};

// Hands out objects that stay usable until the transaction ends, whoever else has them open. They are not closed.
class KvTransaction {
public:
    // There is no class test.
    Korv::ErrorStatus getObject(KvDbObject*& object, KvDbObjectId id, KvDb::OpenMode mode, bool openErased);

private:
    friend class KvDbTransactionManager;
    std::vector<std::pair<KvDbObjectId, KvDb::OpenMode>> m_held;
};

class KvDbTransactionManager {
public:
    KvTransaction* topTransaction() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    KvTransaction* startTransaction();
    Korv::ErrorStatus endTransaction();

private:
    std::vector<std::unique_ptr<KvTransaction>> m_stack;
};

// Walks a block table, a dictionary, or the entities or references of a block, in their order.
// It must not outlive the object that made it.
class KvDbIterator {
public:
    explicit KvDbIterator(const KvDbObjectIdArray& ids) : m_ids(ids) { start(); }
    explicit KvDbIterator(KvDbObjectIdArray&& ids) : m_ownIds(std::move(ids)), m_ids(m_ownIds) { start(); }
    KvDbIterator(const KvDbIterator&) = delete;

    void start(bool skipErased = true);
    void step(bool skipErased = true);
    bool done() const { return m_position >= m_ids.size(); }
    // Null, and empty, once done.
    KvDbObjectId objectId() const { return done() ? KvDbObjectId() : m_ids[m_position]; }
    KvString name() const;

private:
    void skipErasedEntries();

    KvDbObjectIdArray m_ownIds;
    const KvDbObjectIdArray& m_ids;
    std::size_t m_position = 0;
};

using KvDbBlockTableIterator = KvDbIterator;

// Objects filed under names that are unique without regard to case.
class KvDbDictionary : public KvDbObject {
    KV_RUNTIME_CLASS(KvDbDictionary)

    std::unique_ptr<KvDbIterator> newIterator() const;
    bool isEmpty() const;
    bool has(KvDbObjectId id) const;
    Korv::ErrorStatus getAt(const KvString& name, KvDbObjectId& id) const;
    Korv::ErrorStatus nameAt(KvDbObjectId id, KvString& name) const;
    // Refuses a name that is taken or is no symbol name.
    Korv::ErrorStatus setName(const KvString& oldName, const KvString& newName);
};
