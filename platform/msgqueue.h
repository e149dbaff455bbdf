#pragma once
// The message queue and the message loop's calls.
#include "platform/types.h"
#include "platform/messages.h"

struct MSG {
    HWND hwnd = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
    WORD ch = 0;      // key presses: the character typed (Windows-1252), for TranslateMessage
    WORD mods = 0;    // MK_SHIFT | MK_CONTROL, and 0x8000 for Alt, when the input happened;
                      // PLT_LOCKS_KNOWN with the lock keys' states when the screen tells them
};

// Bits of MSG::mods: the screen told the states of Caps Lock and Num Lock.
constexpr WORD PLT_LOCKS_KNOWN = 0x0100;
constexpr WORD PLT_CAPS_ON = 0x0200;
constexpr WORD PLT_NUM_ON = 0x0400;

enum : UINT { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001, PM_NOYIELD = 0x0002 };

// Takes the next message (posted, then WM_QUIT, then WM_PAINT, then WM_TIMER);
// waits while there is none. FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND filter, UINT first, UINT last);
// As GetMessage without waiting; FALSE when there is no message.
BOOL PeekMessage(MSG* msg, HWND filter, UINT first, UINT last, UINT remove);
BOOL PostMessage(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Key presses with a character also post WM_CHAR (WM_SYSCHAR with Alt).
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void WaitMessage();
// Key state as of the last message taken: bit 15 down, bit 0 toggled.
short GetKeyState(int vk);
// Bit 15: the key is down as of the last message taken; bit 0: it was pressed
// since the last call for it (which clears that bit).
short GetAsyncKeyState(int vk);
// A key press that reached the program outside the queue (an open menu's keys).
void PLT_NoteKeyPress(int vk);
DWORD GetMessageTime();
DWORD GetTickCount();
void MessageBeep(UINT type);

// Input from the screen or a test: queued like the system's input, with
// double-clicks made from presses for CS_DBLCLKS classes.
void PLT_PostInput(const MSG& msg);
// Runs queued messages, paints and due timers until none is left (tests, and
// the loop of a modal window); answers how many messages it dispatched.
// Stops early when WM_QUIT is met (it stays queued).
int PLT_PumpUntilIdle();
// Whether WM_QUIT was posted and not yet taken; its exit code.
BOOL PLT_QuitPending(int* exitCode);
// Drops every queued message, the quit flag and the key states (tests).
void PLT_ResetQueue();
// Number of beeps since start (tests).
int PLT_BeepCount();
