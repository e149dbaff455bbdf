#pragma once
// Scripted answers for message boxes and dialogs. Once a test program calls
// TS_SetScripted(true) no box or dialog waits for a user: each takes the next
// queued answer for its number, every call is journaled, and a call without an
// answer is a failure (reported, and answered IDCANCEL). Off by default, so a
// program under offscreen Qt shows its boxes as it would on a screen.
#include <functional>
#include <string>
#include <vector>
#include "platform/types.h"

struct TS_Entry {
    char kind = 0;        // 'M' message box, 'D' modal dialog, 'L' modeless dialog
    int number = 0;       // string number (0 for a given text) or template number
    std::string text;     // the message as shown (prefix included) or the dialog caption
    UINT style = 0;       // the style word as passed
    int result = 0;
};

// Clears answers, journal and failures.
void TS_Reset();
// Queues the answer for the next message box with this string number (0: a box
// shown with a given text).
void TS_AnswerMessage(int stringNumber, int button);
// The same, running `whileShown` while the box is up (it may post input and
// pump); its answer is the button.
void TS_AnswerMessageThen(int stringNumber, std::function<int()> whileShown);
// Queues the answer for the next modal dialog of this template number. The
// callback gets the dialog after WM_INITDIALOG, may set controls and send it
// messages, and answers the id to end it with (unless it called EndDialog).
void TS_AnswerDialog(int templateNumber, std::function<int(HWND dlg)> answer);
// Answers still queued.
int TS_PendingAnswers();
const std::vector<TS_Entry>& TS_Journal();
const std::vector<std::string>& TS_Failures();
// Where failures go as well (a test installs one that fails the test).
void TS_SetFailureHandler(void (*handler)(const std::string& what));
void TS_SetScripted(bool on);
bool TS_Scripted();

// Internal to platform/.
bool TS_TakeMessageAnswer(int number, int* button);
bool TS_TakeDialogAnswer(int number, std::function<int(HWND)>* answer);
void TS_Record(const TS_Entry& e);
void TS_Fail(const std::string& what);
