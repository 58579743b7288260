// The host's editor functions, in our own terms. An int result is the host's result code: Korv::kResultNormal is
// success.
#pragma once

#include "hostdb/SysVar.h"

#include <korvel/Status.h>

#include <string>

class KvDbDatabase;

namespace kved {

// A failure leaves the value alone. They throw std::range_error when the variable has another type.
int GetVar(const std::wstring& name, std::wstring& value);
int GetVar(const std::wstring& name, short& value);
// 0 when the host cannot give the value; throws as GetVar does.
short ShortVar(const std::wstring& name);

int SetVar(const std::wstring& name, short value);
int SetVar(const std::wstring& name, const std::wstring& value);

int InitGet(int flags, const std::wstring& keywords);
// An answer or a path too long for the host's buffer is a failure, and never a shortened text.
int GetKword(const std::wstring& prompt, std::wstring& keyword);
int GetString(int acceptSpaces, const std::wstring& prompt, std::wstring& answer);
int FindFile(const std::wstring& fileName, std::wstring& foundPath);

// A null database means the working one.
Korv::ErrorStatus XrefReload(const std::wstring& blockName, bool quiet, KvDbDatabase* database);
Korv::ErrorStatus SyncFileOpen(const std::wstring& path);

int Defun(const std::wstring& functionName, int index);
int Undef(const std::wstring& functionName, int index);
// Queues the expression in parentheses.
int QueueExpr(const std::wstring& expression);

// There is no help on this platform: both answer 0.
int Help(const std::wstring& helpFile, const std::wstring& topic, int command);
int SetFunHelp(const std::wstring& functionName, const std::wstring& helpFile, const std::wstring& topic, int command);

} // namespace kved
