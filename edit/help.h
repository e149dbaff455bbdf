#pragma once
// Help and context help: where the help file is, the map from the program's
// numbers (commands, dialogs, messages, window areas, non-client hit-test
// codes) to help contexts, context-help mode, and F1 in menus, dialogs and
// message boxes.
#include <string>
#include "platform/msgqueue.h"
#include "platform/types.h"

// Window areas that pass their own number.
enum : int {
    HELPAREA_CHART = 8801,
    HELPAREA_JOYSTICK = 8806,
    HELPAREA_SCROLLBAR = 8807,
    HELPAREA_ICON = 8901,
    HELPAREA_RULER = 8902,
    HELPAREA_STATUSBAR = 8903,
    HELPAREA_TOOLS = 8904,
};
// The Help menu's topics.
enum : int { HELPTOPIC_COMMANDS = 8101, HELPTOPIC_PROCEDURES = 8601, HELPTOPIC_KEYBOARD = 8701 };
// The main window's timer that watches for F1 while a message box is up.
constexpr UINT HELP_BOX_TIMER = 5;
constexpr UINT HELP_BOX_TIMER_MS = 400;
constexpr int HELP_NONE = 0;

// The main window help is shown for; set at startup.
void HELP_SetMainWindow(HWND mainWnd);
// The viewer's texts from the string table.
void HELP_InstallTexts();

// "HelpPath" of the settings file with a "/" added when it has none at its
// end, or else the program's own folder; then "QUILLON.HLP".
std::string HELP_FilePath();

// Whether the map names the number, and the context it maps to: HELP_NONE
// for the numbers mapped to none, the number itself for those not named.
bool HELP_Named(int number);
int HELP_ContextOf(int number);

// The help engine with the help file, the hourglass up meanwhile.
void HELP_Show(UINT command, DWORD data);
// In context-help mode, when the number maps to a context other than none:
// leaves the mode and shows that context (true). Otherwise false.
bool HELP_For(int number);

void HELP_EnterMode();
void HELP_LeaveMode();
bool HELP_ModeOn();

// The filter every window procedure offers its messages first; true when it
// took the message (*result holds the answer). In context-help mode it takes
// the help cursor's messages, a left click on the window's area (when the
// window names one), a click on a non-client part other than the menu bar and
// a system command other than the mouse's menu, and shows their topics.
bool HELP_Filter(HWND w, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result, int area = 0);
// The message loop's filter after the accelerators: Shift+F1 enters
// context-help mode, any key in the mode leaves it; TRUE when taken.
BOOL HELP_KeyFilter(MSG* msg);

// The current help context: the number of the dialog or message box shown,
// 0 when none.
int HELP_CurrentContext();
// Around message boxes and dialogs (the platform's hooks): the help context
// and the status bar line while they are up, restored afterwards; message
// boxes also run the main window's F1 timer.
void HELP_BoxOpening(HWND owner, int number);
void HELP_BoxClosed(HWND owner, int number);
void HELP_DialogOpening(HWND owner, int templateId);
void HELP_DialogClosed(HWND owner, int templateId);
// The F1 timer's tick: F1 pressed since the last tick shows the current
// help context.
void HELP_BoxTimer();

// The Help menu's commands 2056 to 2061.
void HELP_Command(int command);
// The help engine is told to quit (the main window is going).
void HELP_Quit();
