#pragma once
// The desktop shell: starting programs, and a stand-in for the shell's
// conversation partner. The stand-in's window answers application "PROGMAN",
// topic "PROGMAN", and turns [CreateGroup(name[,file])] and
// [AddItem(command line[,name[,icon file[,icon index]]])] into menu entries
// of the freedesktop application menu (see desktopshell_entries.h).
#include <string>
#include <vector>
#include "platform/types.h"

// Class of the stand-in's window.
extern const char DESK_SHELLCLASS[];   // "DesktopShellClass"

// Registers the class (once) and creates the stand-in's hidden top-level
// window; 0 on failure.
HWND DESK_CreateShellWindow();

// One command of an execute string: its name and parameters (quotes removed).
struct DeskCommand {
    std::string name;
    std::vector<std::string> params;
};
// Parses "[Name(p1,p2,...)][Name2(...)]"; parameters may be quoted with
// double quotes (a doubled quote inside stands for one). False for a
// malformed string.
bool DESK_ParseCommands(const std::string& text, std::vector<DeskCommand>* out);
// Carries out one command in the stand-in; false when it is unknown or fails.
bool DESK_RunCommand(const DeskCommand& cmd);

// Starts a program with its argument vector (never through a shell command
// line); true when it was started. With `wait`, waits for its end and
// answers its exit status in *status.
bool DESK_StartProgram(const std::vector<std::string>& argv, bool wait = false, int* status = nullptr);
// Starts a program and waits for its end without holding up the windows:
// between looks `pump` runs the caller's waiting messages. It stops waiting
// after `limitMs`. True when the program started; *status is then its exit
// status (-1 when a signal ended it), or DESK_STILL_RUNNING when it had not
// ended within the limit.
constexpr int DESK_STILL_RUNNING = -2;
bool DESK_RunProgram(const std::vector<std::string>& argv, int limitMs, void (*pump)(void* context), void* context,
                     int* status);
// Tests: every start goes to this procedure instead (nullptr restores); a
// run that waits hands it `wait` true, and *status starts as 0.
using DESK_StartProc = bool (*)(const std::vector<std::string>& argv, bool wait, int* status);
void DESK_SetStartProc(DESK_StartProc proc);
