// korvel: the host's window, with the plug-in loaded and its palette shown.
#include "core/Application.h"
#include "core/Disk.h"
#include "ui/window/MainWindow.h"
#include "ui/window/Options.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QStringList files = korvel::applyOptions("A stand-in for the CAD host Korvel, to run KvXref in.", true);

    korvel::MainWindow window;
    window.resize(window.size().boundedTo(window.screen()->availableSize()));
    window.show();

    // Opening a drawing may ask for access to its references, and checking its images takes a while, so the window is
    // up first.
    window.whenPainted([&files] {
        const bool loaded = korvel::loadPlugin(L"KvXref.krx");
        for (const QString& file : files)
            korvel::openDrawing(korvel::fullPath(file.toStdWString(), korvel::processFolder()));
        if (korvel::documents().empty())
            korvel::newDrawing();
        if (loaded)
            korvel::typeLine(L"EXTERNALREFERENCES");
    });
    return QApplication::exec();
}
