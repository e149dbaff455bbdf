/*
 * Decides whether a destination can be created and has room, before anything is copied. Since the
 * destination itself may not exist yet, both checks climb its path to something that does and
 * question that instead. They return a message number and put the text that follows it in *extra.
 */
#include "install/freespace.h"

#include <cerrno>
#include <cstring>

#include "platform/resource.h"
#include "resources/install/installids.h"

std::string INST_GroupDigits(uint64_t value, const std::string& separator)
{
    std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For 1234567 the digits left at i = 1 and i = 4 are 6 and 3, so separators go there:
        // 1,234,567 with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

std::string INST_NearestExistingFolder(const std::string& path, InstFileOps& ops)
{
    std::string p = path;
    // Trailing slashes go first, or the first step up would land on the same folder again.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    for (;;) {
        if (p.empty())
            return std::string();
        if (ops.IsFolder(p))
            return p;
        size_t slash = p.rfind('/');
        if (p == "/" || slash == std::string::npos)
            return std::string();
        p = slash == 0 ? "/" : p.substr(0, slash);
    }
}

int INST_CheckCreatable(const std::string& dest, InstFileOps& ops, std::string* extra)
{
    extra->clear();
    if (dest.empty() || dest[0] != '/')
        return 0;   // the free-space check names it
    std::string p = dest;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    // The climb stops at anything that exists, not just folders, so a plain file in the way is
    // reported as ENOTDIR rather than passed over. The path is absolute, so a slash is always
    // found and the loop ends at "/" at the latest.
    while (p != "/" && !ops.Exists(p)) {
        size_t slash = p.rfind('/');
        p = slash == 0 ? "/" : p.substr(0, slash);
    }
    int reason = ops.IsFolder(p) ? ops.FolderWritable(p) : ENOTDIR;
    if (reason == 0)
        return 0;
    *extra = dest + ": " + std::strerror(reason);
    return IDS_CANNOT_CREATE_DIR;
}

int INST_CheckFreeSpace(const std::string& dest, uint64_t needed, InstFileOps& ops, std::string* extra)
{
    extra->clear();
    if (dest.empty() || dest[0] != '/')
        return IDS_NO_DRIVE;
    std::string folder = INST_NearestExistingFolder(dest, ops);
    uint64_t freeBytes = 0;
    std::string mount;
    if (folder.empty() || !ops.FreeSpace(folder, &freeBytes, &mount))
        return IDS_NO_DRIVE;
    // Exactly the needed amount is enough.
    if (freeBytes >= needed)
        return 0;
    const std::string& sep = RES_String(IDS_THOUSANDS);
    *extra = mount + RES_String(IDS_NOSPACE2) + INST_GroupDigits(needed, sep) + RES_String(IDS_NOSPACE3) +
             INST_GroupDigits(freeBytes, sep) + RES_String(IDS_NOSPACE4);
    return IDS_NOSPACE1;
}
