/*
 * Drawings, PDF and Excel files share the host's open dialog and differ in the label and the
 * extensions they pass, while images go through a function looked up at run time in a host module.
 * The relink forms call these with a fixed title and no initial path.
 */
#include "operations/FileChoosers.h"

#include "operations/LocalStrings.h"

#include <korvel/Files.h>
#include <korvel/Images.h>
#include <korvel/ui/Conversions.h>
#include <korvel/ui/Workspace.h>

#include <QFileInfo>

QString SelectSingleDwgFileFromDialog(const QString& initialPath, const QString& title)
{
    return KvOCOpenFileDialog::selectSingleFile(title, GetLocalString("drawing"), "dwg", initialPath);
}

QString SelectSinglePdfFileFromDialog(const QString& initialPath, const QString& title)
{
    return KvOCOpenFileDialog::selectSingleFile(title, GetLocalString("Portable Document Format"), "pdf", initialPath);
}

QString SelectSingleExcelFileFromDialog(const QString& initialPath, const QString& title)
{
    return KvOCOpenFileDialog::selectSingleFile(title, GetLocalString("Excel file Format"), "xls;xlsx", initialPath);
}

QString SelectSingleImageFileFromDialog(const QString& initialPath, const QString& title)
{
    // Has to come before the lookup, which can find the symbol once the module is loaded.
    LoadUKT();
    const KvRxDynamicLinker* linker = kvrxDynamicLinker();
    void* symbol = linker ? linker->getSymbolAddress(L"UKTUI_QRX", L"dlgSelectImageFile") : nullptr;
    const auto selectImageFile = reinterpret_cast<KvSelectImageFileFunction>(symbol);

    // Goes in as the initial path and comes back as the chosen one, so it is read after the
    // chooser has answered true.
    CStdStr<wchar_t> path = initialPath.toStdWString();
    return selectImageFile && selectImageFile(title.toStdWString(), path) ? wcharToNSString(path) : QString();
}

QString SelectSingleDwgFileForRelink()
{
    return SelectSingleDwgFileFromDialog({}, GetLocalString("dwg relink"));
}

QString SelectSingleImageImgFileForRelink()
{
    return SelectSingleImageFileFromDialog({}, GetLocalString("image relink"));
}

void addFolderOfFileToProjectPath(const QString& path)
{
    // QFileInfo::path drops the file name: "/a/b/c.dwg" adds "/a/b".
    addPathToCurrentProjectPath(QFileInfo(path).path().toStdWString().c_str());
}

void LoadUKT()
{
    if (!kvrxServiceIsRegistered(L"UKTUI"))
        kvrxLoadModule(L"kvUKTui.bundle", /*print=*/false, /*asCommand=*/true);
}
