#pragma once
// The installer's main window ("MainClass"): black and full-screen with the
// product and maker logos ("UserLogo" children) and the door Cancel button
// (control 2, a "UserLogo" child drawn from DOORUP and DOORDOWN).
#include "platform/types.h"

// Registers the three window classes ("MainClass", "UserLogo", "progress").
BOOL INST_RegisterClasses();
// Creates and shows the main window maximised; 0 on failure.
HWND INST_CreateMainWindow();
