/*
 * Lets Qt parse the process arguments, narrows file access when asked and returns the positional
 * arguments; it needs the application object to exist already.
 */
#include "ui/window/Options.h"

#include "core/Disk.h"
#include "core/PathAccess.h"

#include <QCommandLineParser>

QStringList korvel::applyOptions(const QString& description, bool takesFiles)
{
    const QCommandLineOption allow("allow", "Read referenced files only in the folders so named.", "FOLDER");
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    parser.addHelpOption();
    parser.addOption(allow);
    if (takesFiles)
        parser.addPositionalArgument("FILE", "A drawing to open.", "[FILE]...");
    parser.process(*QCoreApplication::instance());
    if (!takesFiles && !parser.positionalArguments().isEmpty())
        parser.showHelp(EXIT_FAILURE);

    // Restriction starts before the first folder is granted. A repeated --allow grants its folders
    // in turn, relative ones resolved against processFolder().
    if (parser.isSet(allow))
        restrictAccess();
    for (const QString& folder : parser.values(allow))
        grantAccess(fullPath(folder.toStdWString(), processFolder()));
    return parser.positionalArguments();
}
