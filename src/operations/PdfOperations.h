// What the palette does to PDF underlays, each given by its definition.
#pragma once

#include <korvel/ObjectId.h>
#include <korvel/Status.h>

#include <QString>

void ReloadPdfUnderlay(const KvDbObjectId& definitionId);
void UnloadPdfUnderlay(const KvDbObjectId& definitionId);

// `pathToSave` is the text to store, `savedPath` the chosen file's full path. When the file does not load, the underlay
// keeps its old path and a message box says so.
bool SetUnderLaySavedPath(const KvDbObjectId& definitionId, const QString& pathToSave, const QString& savedPath);
// The same without the message.
Korv::ErrorStatus RelinkPdfUnderlay(const KvDbObjectId& definitionId, const QString& pathToSave,
                                    const QString& savedPath);
// Lets the person choose the file; kNotApplicable when they cancel.
Korv::ErrorStatus RelinkPdfUnderlay(const KvDbObjectId& definitionId);
// Tells the person why relinking failed; nothing for kOk.
void handlePDFUnderlayModifyError(Korv::ErrorStatus status, const KvDbObjectId& definitionId);
