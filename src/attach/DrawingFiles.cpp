/*
 * Answers questions about a file and its units by asking the host, and falls back to a plain value
 * when the host cannot tell: false, a factor of 1 or an empty text.
 */
#include "attach/DrawingFiles.h"

#include <korvel/Attach.h>
#include <korvel/Editor.h>
#include <korvel/Units.h>

bool isValidDwgFile(const CStdStr<wchar_t>& path)
{
    if (path.empty())
        return false;
    Korv::ErrorStatus status = Korv::kOk;
    KvDwgFileHandle* file = KvDwgFileHandle::open(path, KvDwgFileHandle::kReadOnlyMode, nullptr, status);
    if (!file)
        return false;
    // A handle may come with a bad status, so the file is closed first and the status is judged
    // afterwards.
    file->close();
    return status == Korv::kOk;
}

bool isUrl(const KvString& path, KvString* localPath)
{
    KvString unwanted;
    const CProxyInet* internet = CProxyInet::GetProxyInet();
    return internet && internet->isUrl(path, localPath ? *localPath : unwanted);
}

double unitFactorInCurrentDrawing(int units)
{
    KvResultValue drawingUnits;
    const bool readable =
        kvedGetVar(L"INSUNITS", drawingUnits) == Korv::kResultNormal && drawingUnits.restype == Korv::kTypeShort;
    if (!readable || drawingUnits.integer == 0 || units == 0)
        return 1;
    double factor = 1;
    return kvdbGetUnitsConversion(units, drawingUnits.integer, factor) == Korv::kOk ? factor : 1;
}

KvString unitFactorText(double factor)
{
    constexpr double kTooSmallForDecimals = 1e-6;
    constexpr double kTooLargeForDecimals = 1e10;
    constexpr std::size_t kBufferSize = 256;

    // The limits themselves are outside the decimal range: 25.4 is written in decimals, 1e-6 and
    // 1e10 in scientific form.
    const KvUnitMode mode =
        factor > kTooSmallForDecimals && factor < kTooLargeForDecimals ? kDecimalMode : kScientificMode;
    wchar_t text[kBufferSize];
    return kvdbRToS(factor, mode, kDefaultPrecision, text, kBufferSize) == Korv::kResultNormal ? text : L"";
}
