#pragma once
// Dynamic data exchange between windows: atoms naming applications and
// topics, and the packing of the conversation's messages.
//
// Conversation:
//   client --SendMessage WM_DDE_INITIATE(wParam client, lParam app|topic)--> every top-level window
//   server --SendMessage WM_DDE_ACK(wParam server, lParam app|topic)--> client
//   client --PostMessage WM_DDE_EXECUTE(wParam client, lParam 0|hCommands)--> server
//   server --PostMessage WM_DDE_ACK(wParam server, lParam status|hCommands)--> client
//   either --PostMessage WM_DDE_TERMINATE(wParam self, 0)--> the other, which answers the same
// The command block belongs to the client: it frees it once acknowledged.
#include <string>
#include "platform/types.h"

using ATOM = uint16_t;

// Global atoms: case-insensitive names with a use count. 0 for an empty name.
ATOM GlobalAddAtom(const std::string& name);
ATOM GlobalFindAtom(const std::string& name);
std::string GlobalGetAtomName(ATOM atom);
ATOM GlobalDeleteAtom(ATOM atom);   // 0 when the atom went or was unknown

// Status word of an acknowledgement.
enum : WORD {
    DDE_FACK = 0x8000,
    DDE_FBUSY = 0x4000,
};

// Sends WM_DDE_INITIATE to every top-level window but the client's own.
// Partners answer with WM_DDE_ACK to the client's procedure while this runs.
void DDE_BroadcastInitiate(HWND client, const std::string& app, const std::string& topic);
// A server's answer to an initiate whose names it serves (atoms of lParam).
// True when app and topic match the initiate's (an empty name matches any).
bool DDE_InitiateMatches(LPARAM initiate, const std::string& app, const std::string& topic);
void DDE_AcknowledgeInitiate(HWND server, HWND client, const std::string& app, const std::string& topic);

// A command block: a movable block holding the text and a NUL; 0 when no memory.
HGLOBAL DDE_MakeCommands(const std::string& text);
// Posts WM_DDE_EXECUTE with the block; FALSE when it cannot be posted.
BOOL DDE_PostExecute(HWND client, HWND server, HGLOBAL commands);
// The text of an execute's command block.
std::string DDE_CommandText(LPARAM execute);
// A server's answer to an execute.
BOOL DDE_PostExecuteAck(HWND server, HWND client, LPARAM execute, bool accepted);
// The parts of an execute's acknowledgement.
WORD DDE_AckStatus(LPARAM ack);
HGLOBAL DDE_AckCommands(LPARAM ack);

BOOL DDE_PostTerminate(HWND from, HWND to);
