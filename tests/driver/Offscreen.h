// What a program that uses the driver sets up before its QApplication, and keeps as long as that: no display unless
// QT_QPA_PLATFORM names one, and settings of its own.
#pragma once

#include <QTemporaryDir>

namespace driver {

class Offscreen {
public:
    Offscreen();

private:
    // The file chooser remembers where it has been; a run neither depends on that nor changes it.
    QTemporaryDir m_settings;
};

} // namespace driver
