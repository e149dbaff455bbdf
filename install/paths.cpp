/*
 * Builds, expands and compares the folder strings of the installation. Folders are given a
 * trailing slash so that a relative name can be appended directly.
 */
#include "install/paths.h"

#include <cstdlib>
#include <sys/stat.h>

#include "install/script.h"
#include "platform/inidoc.h"
#include "platform/module.h"

std::string INST_WithSlash(const std::string& folder)
{
    if (!folder.empty() && folder.back() == '/')
        return folder;
    return folder + "/";
}

std::string INST_DestinationFromScript(const std::string& installTo)
{
    std::string path = SCR_SlashPath(installTo);
    if (path.empty() || path[0] != '/') {
        const char* home = getenv("HOME");
        // With HOME as /home/u, "apps\demo" becomes "/home/u/apps/demo/"; without HOME the path
        // starts at the root.
        path = INST_WithSlash(home ? home : "/") + path;
    }
    return INST_WithSlash(path);
}

std::string INST_ProgramFolder()
{
    std::string path = PLT_ModuleFileName();
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return "./";
    return path.substr(0, slash + 1);
}

std::string INST_ExpandPlus(const std::string& text, const std::string& dest)
{
    std::string out;
    for (char c : text) {
        if (c == '+')
            out += dest;
        else
            out += c;
    }
    return out;
}

bool INST_SameFolder(const std::string& a, const std::string& b)
{
    if (INI_SameName(INST_WithSlash(a), INST_WithSlash(b)))
        return true;
    struct stat sa, sb;
    // Differently spelled paths, say through a symbolic link, match when device and inode agree;
    // if either stat fails, the answer is false.
    return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
