#pragma once
// The paths dialog until it is left with two different folders.
#include "install/paths.h"
#include "install/script.h"
#include "install/ui.h"

// Both folders get their "/"; the choices the script does not offer stay off.
// False on Exit or when the run is aborted.
bool INST_AskPaths(InstUi& ui, InstallPaths* paths, const ScriptOffers& offers);
