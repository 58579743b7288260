// The system variables that we read or write. The host takes their names as strings, so each is made once and not
// for every row of a refresh.
#pragma once

#include <string>

namespace SysVar {

inline const std::wstring kBindType = L"BINDTYPE";
inline const std::wstring kCmdActive = L"CMDACTIVE";
inline const std::wstring kCmdEcho = L"CMDECHO";
inline const std::wstring kDbMod = L"DBMOD";
inline const std::wstring kDwgCompareMode = L"DWGCOMPAREMODE";
inline const std::wstring kDwgPrefix = L"DWGPREFIX";
inline const std::wstring kDwgTitled = L"DWGTITLED";
inline const std::wstring kErHighlight = L"ERHIGHLIGHT";
inline const std::wstring kFileDia = L"FILEDIA";
inline const std::wstring kInsUnits = L"INSUNITS";
inline const std::wstring kProduct = L"PRODUCT";
inline const std::wstring kRefEditName = L"REFEDITNAME";
inline const std::wstring kRefPathType = L"REFPATHTYPE";
inline const std::wstring kSdi = L"SDI";
inline const std::wstring kXCompareEnable = L"XCOMPAREENABLE";
inline const std::wstring kXrefDockState = L"XREFDOCKSTATE";

} // namespace SysVar
