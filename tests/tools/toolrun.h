#pragma once
// Running qlntool (or another command) in a test's folder as a user would,
// its output kept in out.txt there.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// qlntool beside this test program's folder.
inline std::string TOOL_QlnTool()
{
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path().parent_path() / "tools" / "qlntool").string();
}

// Exit status of the shell command run in dir (-1 when it did not exit).
inline int TOOL_Run(const std::string& dir, const std::string& command)
{
    int rc = std::system(("cd '" + dir + "' && " + command + " >out.txt 2>&1").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

inline std::string TOOL_Output(const std::string& dir)
{
    std::ifstream f(dir + "/out.txt");
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
