/*
 * Sets the start values: only the insertion prompt is on, paths are relative.
 */
#include "attach/AttachDefaults.h"

#include "attach/KvOCXrefViewController.h"

bool s_bDefInsertPrompt = true;
bool s_bDefScalePrompt = false;
bool s_bDefRotatePrompt = false;
bool s_bDefUniformScale = false;
int s_nDefPathType = KvOCXrefViewController::kRelativePath;
