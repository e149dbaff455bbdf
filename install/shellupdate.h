#pragma once
// The conversation with the desktop shell that adds the script's
// [PROGRAM MANAGER] groups and items to the application menu.
#include <string>

#include "install/ui.h"
#include "platform/types.h"

// The main window procedure passes every message here first; true when the
// message belonged to the conversation.
bool INST_DdeHandler(HWND w, UINT msg, WPARAM wParam, LPARAM lParam);

enum ShellResult {
    SHELL_UPDATED,     // a partner answered and took every command
    SHELL_NO_PARTNER,  // nobody answered; nothing was sent
    SHELL_FAILED,      // a command could not be sent or was refused
};
// Initiates the conversation from window `client` and sends the commands.
ShellResult INST_UpdateShell(HWND client, const std::string& script, const std::string& dest, InstUi& ui);
// The command text of a group line and of an item line ("+" expanded).
std::string INST_GroupCommand(const std::string& params);
std::string INST_ItemCommand(const std::string& params, const std::string& dest);
// Ends the conversation (when the main window goes).
void INST_EndConversation(HWND client);
