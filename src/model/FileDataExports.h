// The record's accessors as other modules of the host find them, by their plain names. A text or date that one
// answers belongs to the record and lasts until that fact changes.
#pragma once

#include "model/FileData.h"

// Only the names are plain: the callers are C++, so an id may be answered by value.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

extern "C" {
Attachment::FileType::Enum AttachmentFileData_GetFileType(const Attachment::FileData& record);
void AttachmentFileData_SetFileType(Attachment::FileData& record, Attachment::FileType::Enum type);
KvDbObjectId AttachmentFileData_KvdbObjectId(const Attachment::FileData& record);
void AttachmentFileData_SetKvdbObjectId(Attachment::FileData& record, KvDbObjectId id);
void AttachmentFileData_SetIdentifier(Attachment::FileData& record, const Attachment::FileIdentifier& id);
bool AttachmentFileData_GetInMemory(const Attachment::FileData& record);
void AttachmentFileData_SetInMemory(Attachment::FileData& record, bool inMemory);
bool AttachmentFileData_IsModified(const Attachment::FileData& record);
void AttachmentFileData_SetModified(Attachment::FileData& record, bool modified);
const wchar_t* AttachmentFileData_GetFullFileName(const Attachment::FileData& record);
void AttachmentFileData_SetFullFileName(Attachment::FileData& record, const wchar_t* fileName);
const wchar_t* AttachmentFileData_GetFileName(const Attachment::FileData& record);
const wchar_t* AttachmentFileData_GetDisplayName(const Attachment::FileData& record);
void AttachmentFileData_SetDisplayName(Attachment::FileData& record, const wchar_t* name);
bool AttachmentFileData_GetLocal(const Attachment::FileData& record);
void AttachmentFileData_SetLocal(Attachment::FileData& record, bool local);
const KvDbDate* AttachmentFileData_GetLocalTime(const Attachment::FileData& record);
void AttachmentFileData_SetKvDbLocalTime(Attachment::FileData& record, const KvDbDate& date);
void AttachmentFileData_SetLocalTime(Attachment::FileData& record, const std::tm& time);
void AttachmentFileData_ClearLocalTime(Attachment::FileData& record);
std::int64_t AttachmentFileData_GetLocalCheckSum(const Attachment::FileData& record);
void AttachmentFileData_SetLocalCheckSum(Attachment::FileData& record, std::int64_t checkSum);
int AttachmentFileData_GetMostRecent(const Attachment::FileData& record);
void AttachmentFileData_SetMostRecent(Attachment::FileData& record, int bits);
}

#ifdef __clang__
#pragma clang diagnostic pop
#endif
