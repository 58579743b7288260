// The options that the host's programs share.
#pragma once

#include <QStringList>

namespace korvel {

// Reads the program's arguments, restricts access as its --allow options say, and answers the files that it names.
// It ends the process after --help or a wrong argument.
QStringList applyOptions(const QString& description, bool takesFiles);

} // namespace korvel
