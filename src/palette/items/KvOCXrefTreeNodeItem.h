// A row that owns a copy of one reference's record. Without a record, a row of a kind is that kind's group row.
#pragma once

#include "model/FileData.h"
#include "palette/items/KvOCGeneralTreeNodeItem.h"

#include <boost/optional.hpp>

class KvOCXrefTreeNodeItem : public KvOCGeneralTreeNodeItem {
public:
    // The row's own copy, or null. The pointer is good until the next setFileData.
    Attachment::FileData* fileData() const { return m_fileData.get_ptr(); }
    // Copies the record, and takes the title and the icon from it; null empties all three.
    void setFileData(const Attachment::FileData* fileData);
    void setFileData(Attachment::FileData&& fileData);
    // Takes the record, the title and the icon from another row of the same reference.
    void showSameAs(const KvOCXrefTreeNodeItem& other);
    virtual bool isFileDataValid() const;

    // Worked out afresh at each call, which may write the record's status.
    virtual XrefTreeNodeStatus getStatus() const;
    // Its status becomes the shown one.
    QIcon getStatusImageWithFileData();

    KvDbObjectId kvdbObjId() const override;
    bool isBroken() const override;
    bool canToggleStates() const override;

    void onOpen() override;
    void onShowInFinder() override;

protected:
    virtual QIcon imageForStatus(XrefTreeNodeStatus) const { return {}; }

    // Runs the operation on the reference's object id, if the record is valid.
    template <class Operation>
    void withValidId(Operation operation) const
    {
        if (const KvDbObjectId id = kvdbObjId(); !id.isNull())
            operation(id);
    }
    void withValidIdThenPrompt(void (*operation)(const KvDbObjectId&)) const;

    // The menu of images and underlays, with the rules that images and PDF underlays have in common.
    QMenu* editableFileMenu();

private:
    mutable boost::optional<Attachment::FileData> m_fileData; // Asking for the status notes it in the record.
};
