// Attaching drawings: the command handlers, and the dialog that the host asks for once files have been chosen.
#pragma once

#include <korvel/StdString.h>

struct KvXrefDialogData;

// The handlers of "XATTACH" and "-XATTACH".
void xattach();
void xattachCommand();

// The host finds this by its symbol.
extern "C" void XAttachUI(const CStdContainer<CStdStr<wchar_t>, std::vector>& paths);

// Each shows the modal dialog and attaches what the person confirms.
void xattachSingleFile(const CStdStr<wchar_t>& path);
void xattachMultiFiles(const CStdContainer<CStdStr<wchar_t>, std::vector>& paths);

// Hands the data's request to the host, or with `several` a copy of it for each of the data's block names.
void HandleMultiXrefFiles(KvXrefDialogData& data, bool several);
