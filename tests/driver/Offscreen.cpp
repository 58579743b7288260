#include "driver/Offscreen.h"

#include <QSettings>

#include <iostream>

namespace driver {
namespace {

// The offscreen platform remarks on each thing that it cannot do for a window, which would drown what matters.
void printUnlessNoise(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (!message.startsWith("This plugin does not support") && !message.contains("XDG_RUNTIME_DIR"))
        std::cerr << message.toStdString() << '\n';
}

} // namespace

Offscreen::Offscreen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(printUnlessNoise);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
}

} // namespace driver
