// What the plug-in's frame asks of the palette. None of these lets an exception out.
#pragma once

// Offers the docked pane to the host. The palette itself is made when it is first needed.
void registerXRefPane();

// Docked or floating, as "XREFDOCKSTATE" says.
void ShowXrefManager();
void HideXrefManager();

// Closes and releases the floating window, if there is one.
void UnloadXrefManager(bool quitting);

// Rebuilds the tree now; does nothing before the palette has been shown.
void RefreshXrefMgr();
