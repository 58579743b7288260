// The modules that the dynamic linker knows: plug-ins mapped from files, and the host's own, which are built in.
#pragma once

#include <korvel/Runtime.h>

namespace korvel {

// Forgets the modules that are built in or stand in, and installs the host's own afresh.
void installHostModules();
void sendToPlugins(KvRxMessage message);
void unloadAllPlugins();

} // namespace korvel
