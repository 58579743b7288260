// Where the host, and its other modules, enter the plug-in.
#pragma once

#include <korvel/Resources.h>

extern "C" {

// Takes a KvRxMessage, and answers 0 whatever it is.
int kvrxEntryPoint(int message, void* applicationHandle);

// Rebuilds the palette's tree now.
void RefreshXrefPalette();

// Always null.
KvResourceHandle hResDllKvArray();

// Set when the host is about to quit, and never cleared.
extern bool isQuitting;
}
