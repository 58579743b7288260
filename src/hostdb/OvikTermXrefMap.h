// A database object that maps the name of each drawing reference to the names of those nested in it. It belongs to
// its document's database, and is never saved. Whoever changes it has it open for writing.
#pragma once

#include <korvel/Documents.h>

#include <map>
#include <string>
#include <vector>

class OvikTermXrefMap : public KvDbObject {
public:
    using Names = std::vector<std::wstring>;

    // Registers the class; the second form passes the host a function that creates its members.
    static void rxInit();
    static void rxInit(void (*createMembers)(void* context), void* context);
    // Null until the class is registered.
    static const KvRxClass* desc();
    const KvRxClass* isA() const override;

    // Without a document, it is bound to the current one.
    OvikTermXrefMap() : OvikTermXrefMap(kvapCurrentDocument()) {}
    explicit OvikTermXrefMap(const KvApDocument* document) : m_document(document) {}

    bool Empty() const { return m_map.empty(); }
    // Leaves the outputs alone when the map is empty.
    void GetFirstItem(std::wstring& name, Names& nestedNames) const;

    void AddToMap(const std::wstring& name, const std::wstring& nestedName);
    // A name that has an entry keeps it.
    void AddToMap(const std::wstring& name, const Names& nestedNames);
    // Gives the entry of the host drawing, which had no name until it was saved, its name.
    void UpdateMapWithSavedHostName(const std::wstring& name);

    void Clear();
    void EraseItem(const std::wstring& name);
    // Erases the entry and those of all that is nested in it.
    void ClearMapByXrefName(const std::wstring& name);
    // The same, and takes the name off its parent's list; nothing when the parent has no entry.
    void ClearMapByParAndXrefName(const std::wstring& parent, const std::wstring& name);

    Korv::ErrorStatus dwgInFields(KvDbDwgFiler*) override { return Korv::kUnsupported; }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler*) const override { return Korv::kUnsupported; }
    Korv::ErrorStatus dxfInFields(KvDbDxfFiler*) override { return Korv::kUnsupported; }
    Korv::ErrorStatus dxfOutFields(KvDbDxfFiler*) const override { return Korv::kUnsupported; }

    // A count, and then that many texts. Both answer the filer's status.
    static Korv::ErrorStatus readXrefNameItem(KvDbDwgFiler& filer, Names& names);
    static Korv::ErrorStatus writeXrefNameItem(KvDbDwgFiler& filer, const Names& names);

private:
    void eraseWithNested(const std::wstring& name);
    void tellDocument() const;

    std::map<std::wstring, Names> m_map;
    const KvApDocument* m_document; // The host's; may be null.
};
