/*
 * Runs a DDE conversation with PROGMAN, sending a create-group command and then its item commands,
 * one at a time. The initiate broadcast makes partners answer through INST_DdeHandler, which
 * records the partner in g_conv; Execute then posts a command, pumps messages and reads the
 * acknowledgement the handler left there. The first command not taken stops the run. The
 * conversation stays open afterwards until the partner terminates it or the main window is
 * destroyed.
 */
#include "install/shellupdate.h"

#include "install/paths.h"
#include "install/script.h"
#include "platform/dde.h"
#include "platform/memory.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/install/installids.h"

namespace {

const char kService[] = "PROGMAN";

struct Conversation {
    HWND partner = 0;
    bool waiting = false;     // an execute awaits its acknowledgement
    bool accepted = false;    // the last acknowledgement was positive
    HGLOBAL pending = 0;      // the command block being executed
};
Conversation g_conv;

void FreePending()
{
    if (g_conv.pending)
        GlobalFree(g_conv.pending);
    g_conv.pending = 0;
}

// Sends one command and lets the partner answer; true when it was taken.
bool Execute(HWND client, const std::string& text, InstUi& ui)
{
    HGLOBAL block = DDE_MakeCommands(text);
    if (!block)
        return false;
    g_conv.pending = block;
    // Set before the post, because the handler counts an acknowledgement as the command's answer
    // only while waiting is true.
    g_conv.waiting = true;
    g_conv.accepted = false;
    if (!DDE_PostExecute(client, g_conv.partner, block)) {
        g_conv.waiting = false;
        FreePending();
        return false;
    }
    ui.Pump();
    // If waiting is still set after the pump, no answer came, and the command counts as not taken.
    bool taken = !g_conv.waiting && g_conv.accepted;
    g_conv.waiting = false;
    FreePending();
    return taken;
}

}  // namespace

bool INST_DdeHandler(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DDE_ACK:
        if (g_conv.waiting && wParam == g_conv.partner) {
            g_conv.waiting = false;
            g_conv.accepted = (DDE_AckStatus(lParam) & DDE_FACK) != 0;
            return true;
        }
        // Outside an execute, an acknowledgement can only be a reply to the initiate, so it must
        // match PROGMAN as both application and topic.
        if (!g_conv.waiting && DDE_InitiateMatches(lParam, kService, kService) && LOWORD((DWORD)lParam) != 0) {
            g_conv.partner = wParam;   // the last one to answer
            return true;
        }
        return true;
    case WM_DDE_TERMINATE:
        if (wParam == g_conv.partner) {
            DDE_PostTerminate(w, g_conv.partner);
            // Cleared so that INST_EndConversation does not post a second terminate to this
            // partner.
            g_conv.partner = 0;
        }
        return true;
    case WM_DESTROY:
        INST_EndConversation(w);
        // False lets the window procedure carry on with its own handling of the destroy.
        return false;
    default:
        return false;
    }
}

std::string INST_GroupCommand(const std::string& params)
{
    return "[" + RES_String(IDS_CMD_CREATEGROUP) + "(" + params + ")]";
}

std::string INST_ItemCommand(const std::string& params, const std::string& dest)
{
    return "[" + RES_String(IDS_CMD_ADDITEM) + "(" + INST_ExpandPlus(params, dest) + ")]";
}

ShellResult INST_UpdateShell(HWND client, const std::string& script, const std::string& dest, InstUi& ui)
{
    g_conv = Conversation();
    DDE_BroadcastInitiate(client, kService, kService);
    // Tested straight after the broadcast, so replies must have reached the handler before that
    // call returns.
    if (!g_conv.partner)
        return SHELL_NO_PARTNER;
    bool floating = false;
    ShellResult result = SHELL_UPDATED;
    for (const ScriptProgramGroup& g : SCR_ProgramGroups(script)) {
        if (!Execute(client, INST_GroupCommand(g.params), ui)) {
            result = SHELL_FAILED;
            break;
        }
        // Shown once, after the first group is accepted; a refusal of that group leaves no dialog
        // to hide.
        if (!floating) {
            ui.ShowFloating(IDD_ADDING);
            floating = true;
        }
        for (const std::string& item : g.items) {
            if (!Execute(client, INST_ItemCommand(item, dest), ui)) {
                result = SHELL_FAILED;
                break;
            }
        }
        // The break above leaves only the item loop; this one stops the remaining groups.
        if (result != SHELL_UPDATED)
            break;
    }
    if (floating)
        ui.HideFloating();
    return result;
}

void INST_EndConversation(HWND client)
{
    if (g_conv.partner)
        DDE_PostTerminate(client, g_conv.partner);
    g_conv.partner = 0;
}
