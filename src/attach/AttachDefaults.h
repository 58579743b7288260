// The choices last confirmed in the attach dialog. They last for the process, and other modules read them by symbol.
#pragma once

extern "C" {
extern bool s_bDefInsertPrompt;
extern bool s_bDefScalePrompt;
extern bool s_bDefRotatePrompt;
extern bool s_bDefUniformScale;
extern int s_nDefPathType;
}
