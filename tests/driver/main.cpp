// korvel-drive: reads one step a line, as a JSON array, and writes one JSON line for each.
#include "driver/Driver.h"
#include "ui/window/Options.h"

#include <QApplication>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <iostream>

namespace {

// The offscreen platform remarks on each thing that it cannot do for a window, which would drown what matters.
void printUnlessNoise(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (!message.startsWith("This plugin does not support") && !message.contains("XDG_RUNTIME_DIR"))
        std::cerr << message.toStdString() << '\n';
}

} // namespace

int main(int argc, char** argv)
try {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(printUnlessNoise);
    // The file chooser remembers where it has been; a run neither depends on that nor changes it.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());

    const QApplication application(argc, argv);
    korvel::applyOptions("Works the Korvel window by steps read from standard input, one JSON array a line.", false);

    driver::Driver driver;
    for (std::string line; std::getline(std::cin, line);) {
        const QByteArray text = QByteArray::fromStdString(line).trimmed();
        if (text.isEmpty())
            continue;
        const QJsonObject reply = driver.run(QJsonDocument::fromJson(text).array());
        std::cout << QJsonDocument(reply).toJson(QJsonDocument::Compact).constData() << std::endl;
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "korvel-drive: " << error.what() << '\n';
    return EXIT_FAILURE;
}
