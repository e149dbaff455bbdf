#pragma once
// The program's application object: made once, kept for the whole run.
#include "platform/types.h"

// Makes the application from the command line (the toolkit may take its own
// options out of argv and lower *argc). 1, or 0 when it exists already or
// cannot be made.
int PLT_InitApplication(int* argc, char** argv);
// The same for a program without a screen (a command-line tool): drawing goes
// offscreen unless the environment names a platform, and the toolkit's own
// notices and warnings stay off the terminal (its critical errors still show).
int PLT_InitCommandLineApplication(int* argc, char** argv);
// Ends the run: destroys every window still open (their widgets with them)
// and then the application object. Called once, last thing before main returns.
void PLT_EndApplication();

// Brings a shown top-level window onto the screen at once (a splash window
// shown while the program is busy): waits at most a moment for the screen to
// take it, then paints it and its children. No message is taken from the queue.
void PLT_ShowOnScreenNow(HWND w);
