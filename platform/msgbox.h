#pragma once
// Message boxes: the platform's MessageBox and the program's message routine.
#include <string>
#include "platform/types.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// The strings of the program's table that MSG_Box puts around a message.
enum : int {
    MSG_STR_CAPTION = 1000,   // "Quillon"
    MSG_STR_SORRY = 1056,     // "Sorry! "
    MSG_STR_WARNING = 1057,   // "Warning! "
};

// The program's own bits of the style word of MSG_Box.
constexpr UINT MSG_SORRY = 0x1000; // "Sorry! " (string 1056) before the text, exclamation icon only, beep
constexpr UINT MSG_WARNING = 0x2000; // "Warning! " (string 1057) before the text
constexpr UINT MSG_BEEP = 0x4000;

// A modal box with the text, the caption and the buttons of `type`; answers IDOK,
// IDCANCEL, IDYES, IDNO ... Messages, paints and timers keep flowing meanwhile.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);

// The program's message box: the string `number` (or `text` when number is 0),
// captioned "Quillon" (string 1000), with the style word's buttons, icon, default
// button and MSG_* bits. Answers the button pressed.
int MSG_Box(HWND owner, int number, const char* text, UINT style);
// Called around every MSG_Box with its number (help context and status bar line).
void MSG_SetBoxHooks(void (*opening)(HWND owner, int number), void (*closed)(HWND owner, int number));
