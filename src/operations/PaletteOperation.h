// The frame around every change that the palette makes to a drawing: a modeless operation, and so one undo step.
#pragma once

#include <functional>
#include <string>

class KvApDocument;

using PaletteWork = std::function<void(KvApDocument&)>;

// Runs the work on the current document; without one it does nothing.
void runPaletteOperation(const PaletteWork& work);
void runPaletteOperation(KvApDocument& document, const PaletteWork& work);

// The name under which the person sees these operations.
std::wstring paletteOperationLocalName();
