#pragma once
// The program's window classes and the file-type association.
#include "platform/types.h"

// Registers every window class in order; FALSE when one fails.
BOOL APP_RegisterClasses(HINSTANCE inst);
// Writes the association "quillon.exe ^.qln" under "extensions" / "qln"
// unless the settings file holds it already (compared without case).
void APP_CheckFileAssociation();
