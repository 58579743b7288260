/*
 * Forwards plain-named calls to the record's members, so the rules of its setters hold for these
 * callers too. The getters do not tell whether a fact is set: a cleared one still gives its last
 * value, and one never set gives zero or false. Texts passed in end up in strings that the record
 * owns.
 */
#include "model/FileDataExports.h"

#include "model/Strings.h"

// A type that was never set answers 0, the same number as kHostDrawing.
Attachment::FileType::Enum AttachmentFileData_GetFileType(const Attachment::FileData& record)
{
    return record.FileType();
}

void AttachmentFileData_SetFileType(Attachment::FileData& record, Attachment::FileType::Enum type)
{
    record.SetFileType(type);
}

KvDbObjectId AttachmentFileData_KvdbObjectId(const Attachment::FileData& record)
{
    return record.KvdbObjectId();
}

void AttachmentFileData_SetKvdbObjectId(Attachment::FileData& record, KvDbObjectId id)
{
    record.SetKvdbObjectId(id);
}

// An identifier without a type clears the record's type, whose number stays readable.
void AttachmentFileData_SetIdentifier(Attachment::FileData& record, const Attachment::FileIdentifier& id)
{
    record.SetIdentifier(id);
}

bool AttachmentFileData_GetInMemory(const Attachment::FileData& record)
{
    return record.InMemory();
}

void AttachmentFileData_SetInMemory(Attachment::FileData& record, bool inMemory)
{
    record.SetInMemory(inMemory);
}

bool AttachmentFileData_IsModified(const Attachment::FileData& record)
{
    return record.Modified();
}

void AttachmentFileData_SetModified(Attachment::FileData& record, bool modified)
{
    record.SetModified(modified);
}

const wchar_t* AttachmentFileData_GetFullFileName(const Attachment::FileData& record)
{
    return record.FullFileName().c_str();
}

// Ends the life of pointers from both GetFullFileName and GetFileName, which point into the text
// replaced here.
void AttachmentFileData_SetFullFileName(Attachment::FileData& record, const wchar_t* fileName)
{
    record.SetFullFileName(Util::MakeWideString(fileName));
}

const wchar_t* AttachmentFileData_GetFileName(const Attachment::FileData& record)
{
    // The name is the tail of the full name, so the record's own text can be lent.
    const std::wstring_view fullName = record.FullFileName().c_str();
    // For "/a/b/plan.dwg" 13 characters less 8 give offset 5, the start of "plan.dwg". If the path
    // cannot be split, the name is empty and the result points at the terminator, so it reads as
    // empty text.
    return fullName.data() + fullName.size() - record.FileName().size();
}

const wchar_t* AttachmentFileData_GetDisplayName(const Attachment::FileData& record)
{
    return record.DisplayName().c_str();
}

void AttachmentFileData_SetDisplayName(Attachment::FileData& record, const wchar_t* name)
{
    record.SetDisplayName(Util::MakeWideString(name));
}

bool AttachmentFileData_GetLocal(const Attachment::FileData& record)
{
    return record.Local();
}

void AttachmentFileData_SetLocal(Attachment::FileData& record, bool local)
{
    record.SetLocal(local);
}

// Points at the stored date itself, so it is not null even when no time is set.
const KvDbDate* AttachmentFileData_GetLocalTime(const Attachment::FileData& record)
{
    return &record.LocalTime();
}

void AttachmentFileData_SetKvDbLocalTime(Attachment::FileData& record, const KvDbDate& date)
{
    record.SetLocalTime(date);
}

// ToDate gives one default date for any calendar time, so the fields of the argument have no
// effect.
void AttachmentFileData_SetLocalTime(Attachment::FileData& record, const std::tm& time)
{
    record.SetLocalTime(time);
}

void AttachmentFileData_ClearLocalTime(Attachment::FileData& record)
{
    record.ClearLocalTime();
}

std::int64_t AttachmentFileData_GetLocalCheckSum(const Attachment::FileData& record)
{
    return record.LocalCheckSum();
}

void AttachmentFileData_SetLocalCheckSum(Attachment::FileData& record, std::int64_t checkSum)
{
    record.SetLocalCheckSum(checkSum);
}

int AttachmentFileData_GetMostRecent(const Attachment::FileData& record)
{
    return record.MostRecent();
}

void AttachmentFileData_SetMostRecent(Attachment::FileData& record, int bits)
{
    record.SetMostRecent(bits);
}
