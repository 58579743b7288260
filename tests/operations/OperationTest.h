// A host with the numbered texts loaded, and short ways to ask what became of a reference.
#pragma once

#include "hostdb/TextId.h"
#include "support/HostTest.h"

#include <korvel/DataLinks.h>
#include <korvel/Images.h>
#include <korvel/Underlays.h>

#include <QString>

using Texts = std::vector<KvString>;

class OperationTest : public HostTest {
protected:
    OperationTest() { SetResourceInstance(LoadLibrary(L"KvXrefTybRes.dll")); }
    ~OperationTest() override { FreeLibrary(GetResourceInstance()); }

    // Opens the object for the length of an expression.
    template <class T>
    static KvDbObjectPointer<T> read(KvDbObjectId id)
    {
        KvDbObjectPointer<T> object(id, KvDb::kRead);
        if (!object)
            throw std::runtime_error("the object does not open");
        return object;
    }
    auto block(const KvString& name) const { return read<KvDbBlockTableRecord>(blockId(name)); }
    auto image(const KvString& name) const { return read<KvDbRasterImageDef>(definitionId(name)); }
    auto underlay(const KvString& name) const { return read<KvDbUnderlayDefinition>(definitionId(name)); }

    QString fullPath(const std::string& name) const { return QString::fromStdString(project.utf8Path(name)); }

    // A line that is echoed is marked "echo: ".
    static Texts queued()
    {
        Texts lines;
        for (const korvel::QueuedInput& input : korvel::queuedInput())
            lines.push_back((input.echo ? L"echo: " : L"") + input.text);
        return lines;
    }
    // As an operation queues it.
    static KvString line(const KvString& text) { return L"\x03\x03" + text + L'\n'; }
};
