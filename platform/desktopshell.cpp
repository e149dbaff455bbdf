/*
 * Hosts a hidden window that answers a PROGMAN conversation, and starts programs as child
 * processes. An initiate records the partner; an execute's text goes through DESK_ParseCommands
 * and then, command by command, through DESK_RunCommand, and the acknowledgement tells whether
 * everything worked. CreateGroup has to come before AddItem, because the current group is kept in
 * g_shell between commands and between executes. DESK_StartProgram and DESK_RunProgram both start
 * through Spawn, unless g_startProc is set and takes the call over.
 */
#include "platform/desktopshell.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/dde.h"
#include "platform/desktopshell_entries.h"
#include "platform/inidoc.h"
#include "platform/window.h"

extern char** environ;

const char DESK_SHELLCLASS[] = "DesktopShellClass";

namespace {

const char kService[] = "PROGMAN";

// There is one state for the process, so a later matching initiate replaces the partner, and the
// group outlives a terminate. DESK_CreateShellWindow resets both.
struct ShellState {
    HWND client = 0;            // the conversation partner
    std::string group;          // the group items go to
};
ShellState g_shell;

DESK_StartProc g_startProc = nullptr;

// A missing parameter reads as empty, so optional parameters need no count check by the caller.
std::string Param(const DeskCommand& cmd, size_t i)
{
    return i < cmd.params.size() ? INI_Trim(cmd.params[i]) : std::string();
}

// Anything but plain digits gives 0, and so does "-1" or an empty text. The bound is tested before
// each multiplication, so v is at most 100000 * 10 + 9 and cannot overflow; "10000000" gives 0.
int ParseIndex(const std::string& text)
{
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || v > 100000)
            return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

void OnExecute(HWND self, HWND client, LPARAM lParam)
{
    std::vector<DeskCommand> cmds;
    // After a malformed string cmds may still hold the commands before the bad spot, but ok is
    // false and none of them runs. An empty string parses, yet is refused as having no commands.
    bool ok = DESK_ParseCommands(DDE_CommandText(lParam), &cmds) && !cmds.empty();
    // The first failure stops the rest; commands already carried out are not undone.
    for (const DeskCommand& c : cmds)
        ok = ok && DESK_RunCommand(c);
    // The execute's own lParam goes back with the answer, so that the client can find its command
    // block and free it.
    DDE_PostExecuteAck(self, client, lParam, ok);
}

LRESULT DESK_SHELLWNDPROC(HWND w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DDE_INITIATE:
        if (DDE_InitiateMatches(lParam, kService, kService)) {
            g_shell.client = wParam;
            DDE_AcknowledgeInitiate(w, wParam, kService, kService);
        }
        return 0;
    case WM_DDE_EXECUTE:
        OnExecute(w, wParam, lParam);
        return 0;
    case WM_DDE_TERMINATE:
        // Clearing the partner after answering means that a second terminate from the same window
        // gets no reply.
        if (wParam == g_shell.client) {
            DDE_PostTerminate(w, wParam);
            g_shell.client = 0;
        }
        return 0;
    default:
        return DefWindowProc(w, msg, wParam, lParam);
    }
}

// Starts the program; its process id, or 0 when it could not be started.
pid_t Spawn(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        return 0;
    // The pointers lead into argv's own strings, so argv must stay unchanged until the spawn call
    // returns. The list has to end with a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return 0;
    return pid;
}

int ExitStatus(int st) { return WIFEXITED(st) ? WEXITSTATUS(st) : -1; }

bool SpawnProgram(const std::vector<std::string>& argv, bool wait, int* status)
{
    pid_t pid = Spawn(argv);
    if (!pid)
        return false;
    if (wait) {
        int st = 0;
        pid_t r;
        // A signal can interrupt the wait without the child having ended, so the wait is repeated.
        do {
            r = waitpid(pid, &st, 0);
        } while (r < 0 && errno == EINTR);
        if (r < 0)
            st = 0;
        if (status)
            *status = ExitStatus(st);
    }
    return true;
}

}  // namespace

HWND DESK_CreateShellWindow()
{
    WNDCLASS probe;
    // A class can be registered only once, so a second shell window reuses the existing
    // registration.
    if (!GetClassInfo(DESK_SHELLCLASS, &probe)) {
        WNDCLASS wc;
        wc.lpfnWndProc = DESK_SHELLWNDPROC;
        wc.lpszClassName = DESK_SHELLCLASS;
        if (!RegisterClass(wc))
            return 0;
    }
    g_shell = ShellState();
    return CreateWindow(DESK_SHELLCLASS, kService, WS_POPUP, 0, 0, 0, 0, 0, 0);
}

// Reads one bracketed command per round. For example [AddItem("a ""b""",x)] gives the name AddItem
// and the parameters a "b" and x. Empty parentheses give one empty parameter, no parentheses give
// none.
bool DESK_ParseCommands(const std::string& text, std::vector<DeskCommand>* out)
{
    out->clear();
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= text.size())
            return true;
        if (text[i] != '[')
            return false;
        ++i;
        DeskCommand cmd;
        while (i < text.size() && text[i] != '(' && text[i] != ']')
            cmd.name += text[i++];
        cmd.name = INI_Trim(cmd.name);
        if (i < text.size() && text[i] == '(') {
            ++i;
            std::string param;
            bool closed = false;
            while (i < text.size() && !closed) {
                char c = text[i];
                // Commas and brackets inside quotes are plain text. A quoted stretch adds to the
                // current parameter and does not end it.
                if (c == '"') {
                    for (++i; i < text.size(); ++i) {
                        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                            param += '"';
                            ++i;
                        } else if (text[i] == '"') {
                            break;
                        } else {
                            param += text[i];
                        }
                    }
                    if (i >= text.size())
                        return false;
                    ++i;
                } else if (c == ',') {
                    cmd.params.push_back(param);
                    param.clear();
                    ++i;
                } else if (c == ')') {
                    cmd.params.push_back(param);
                    closed = true;
                    ++i;
                } else {
                    param += c;
                    ++i;
                }
            }
            if (!closed)
                return false;
            skipBlanks();
        }
        if (i >= text.size() || text[i] != ']' || cmd.name.empty())
            return false;
        ++i;
        out->push_back(cmd);
    }
}

bool DESK_RunCommand(const DeskCommand& cmd)
{
    if (INI_SameName(cmd.name, "CreateGroup")) {
        std::string name = Param(cmd, 0);
        if (name.empty() || !DESK_WriteGroup(name))
            return false;
        // Remembered only once the group is written, so a failed CreateGroup leaves the previous
        // group current.
        g_shell.group = name;
        return true;
    }
    if (INI_SameName(cmd.name, "AddItem")) {
        if (g_shell.group.empty())
            return false;
        DeskItem item;
        item.commandLine = Param(cmd, 0);
        item.name = Param(cmd, 1);
        item.iconFile = Param(cmd, 2);
        item.iconIndex = ParseIndex(Param(cmd, 3));
        return !item.commandLine.empty() && DESK_WriteItem(g_shell.group, item, nullptr);
    }
    // Nothing is shown; a named group is merely accepted, so the commands after it in the same
    // string still run.
    if (INI_SameName(cmd.name, "ShowGroup"))
        return !Param(cmd, 0).empty();
    return false;
}

bool DESK_StartProgram(const std::vector<std::string>& argv, bool wait, int* status)
{
    if (g_startProc)
        return g_startProc(argv, wait, status);
    return SpawnProgram(argv, wait, status);
}

bool DESK_RunProgram(const std::vector<std::string>& argv, int limitMs, void (*pump)(void*), void* context,
                     int* status)
{
    *status = 0;
    // The replacement procedure gets neither the limit nor the pump.
    if (g_startProc)
        return g_startProc(argv, true, status);
    pid_t pid = Spawn(argv);
    if (!pid)
        return false;
    constexpr auto LookEvery = std::chrono::milliseconds(10);
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        int st = 0;
        // With WNOHANG the call returns 0 at once while the child is still running.
        pid_t r = waitpid(pid, &st, WNOHANG);
        if (r == pid) {
            *status = ExitStatus(st);
            return true;
        }
        // The child can no longer be waited for, so its status is unknown; it did start, hence
        // true.
        if (r < 0 && errno != EINTR) {
            *status = -1;
            return true;
        }
        // The limit is tested after the look, so a program that has already ended is reported
        // properly even with a limit of 0. At the limit the program is left running, not killed.
        // Time spent in pump counts too.
        if (std::chrono::steady_clock::now() >= until) {
            *status = DESK_STILL_RUNNING;
            return true;
        }
        if (pump)
            pump(context);
        std::this_thread::sleep_for(LookEvery);
    }
}

void DESK_SetStartProc(DESK_StartProc proc) { g_startProc = proc; }
