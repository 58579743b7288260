// Drawing files: UTF-8 JSON, described in docs/host.md.
#pragma once

#include "core/Objects.h"

#include <QByteArray>

namespace korvel {

struct DrawingFile {
    KvString path;
    FileStamp stamp;
    QByteArray bytes;
    KvString problem; // Why it could not be read.

    // Whether the database was read from this very file, as it is now.
    bool isSourceOf(const KvDbDatabase& database) const;
};

// It does not ask the path-access list: the caller has, or the person chose the file.
DrawingFile readDrawingFile(const KvString& fullPath);

// Fills an empty database, loading nothing that it references. Answers what is wrong with the file and where;
// the database is of no use unless that is empty.
KvString readDrawing(KvDbDatabase& database, const DrawingFile& file);

// Replaces the file atomically. Answers why it could not; empty on success.
KvString writeDrawing(const KvDbDatabase& database, const KvString& fullPath);

} // namespace korvel
