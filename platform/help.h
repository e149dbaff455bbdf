#pragma once
// The help engine: a viewer of the program's own help file. The file is
// UTF-8 HTML in which every topic starts with an anchor of its own,
// <a name="KEY"></a>, and runs up to the next one; keys are context numbers,
// "index" (the contents) and "helponhelp". Links "#KEY" lead to other topics.
// A missing file or an unknown context shows a notice in the viewer.
#include <string>
#include <vector>
#include "platform/types.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;

// Shows the topic the command names (HELP_CONTEXT: the context in data) in
// the viewer, opening it when needed; HELP_QUIT closes it. FALSE for an
// unknown command.
BOOL WinHelp(HWND owner, const std::string& file, UINT command, DWORD data);

// The viewer's own texts: its caption, its two buttons, and the notices for a
// file that cannot be read and a context the file has no topic for (the file
// name or the context number follows each notice).
struct PLT_HelpTexts {
    std::string caption = "Help";
    std::string contents = "&Contents";
    std::string back = "&Back";
    std::string close = "C&lose";
    std::string noFile = "The help file cannot be read:";
    std::string noTopic = "The help file has no topic for context";
};
void PLT_SetHelpTexts(const PLT_HelpTexts& texts);

// What the viewer shows (tests and the try-out).
struct PLT_HelpState {
    bool open = false;       // the viewer is up
    std::string file;        // the file of the last request
    std::string topic;       // the key of the topic shown; empty for a notice
    std::string title;       // the shown topic's first heading, or the notice
    std::string text;        // the shown page as plain text
    bool notice = false;     // a notice instead of a topic
    int requests = 0;        // topics and notices shown since start
};
const PLT_HelpState& PLT_HelpViewerState();

// The keys of a help file's topics in file order (empty when it cannot be read).
std::vector<std::string> PLT_HelpTopics(const std::string& file);
