// korvel-drive: reads one step a line, as a JSON array, and writes one JSON line for each.
#include "driver/Driver.h"
#include "driver/Offscreen.h"
#include "ui/window/Options.h"

#include <QApplication>
#include <QJsonDocument>

#include <iostream>

int main(int argc, char** argv)
try {
    // Declared ahead of the application, so that it is in place when Qt chooses its platform and
    // goes only after it.
    const driver::Offscreen offscreen;
    const QApplication application(argc, argv);
    korvel::applyOptions("Works the Korvel window by steps read from standard input, one JSON array a line.", false);

    driver::Driver driver;
    for (std::string line; std::getline(std::cin, line);) {
        const QByteArray text = QByteArray::fromStdString(line).trimmed();
        if (text.isEmpty())
            continue;
        // Text that is not a JSON array becomes an empty array and still gets its reply.
        const QJsonObject reply = driver.run(QJsonDocument::fromJson(text).array());
        // The flush lets a caller on a pipe read each reply before sending the next step.
        std::cout << QJsonDocument(reply).toJson(QJsonDocument::Compact).constData() << std::endl;
    }
    return EXIT_SUCCESS;
} catch (const std::exception& error) {
    std::cerr << "korvel-drive: " << error.what() << '\n';
    return EXIT_FAILURE;
}
