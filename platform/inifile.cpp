/*
 * Reads small files whole and replaces them through a temporary file renamed into place. Each step
 * of a replacement runs only if those before it worked, and a failure after the temporary file
 * exists removes it. Tests can make one chosen step fail through a stored number that clears
 * itself when it fires.
 */
#include "platform/inifile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int g_failStep = 0;

bool FaultAt(int step)
{
    if (g_failStep != step)
        return false;
    g_failStep = 0;
    return true;
}

// Follows up to 16 links so that the rename replaces the file and not the link. A relative link
// counts from its own folder: "../b.ini" read from /etc/a.ini gives /etc/../b.ini.
std::string ResolveTarget(const std::string& path)
{
    std::string target = path;
    for (int depth = 0; depth < 16; ++depth) {
        char buf[PATH_MAX];
        ssize_t n = readlink(target.c_str(), buf, sizeof buf - 1);
        if (n < 0)
            break;
        std::string link(buf, (size_t)n);
        target = (!link.empty() && link[0] == '/') ? link : INI_FolderOf(target) + "/" + link;
    }
    return target;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write may take only part of the bytes; the next round goes on from there.
        done += (size_t)n;
    }
    return true;
}

}  // namespace

std::string INI_FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

IniReadResult INI_ReadFile(const std::string& path, std::string* out)
{
    out->clear();
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? INI_READ_MISSING : INI_READ_FAILED;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > INI_MAX_FILE_BYTES) {
        close(fd);
        return INI_READ_FAILED;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // The total is checked again because the file can grow after fstat.
        if (n < 0 || (long long)(out->size() + (size_t)n) > INI_MAX_FILE_BYTES) {
            close(fd);
            out->clear();
            return INI_READ_FAILED;
        }
        if (n == 0)
            break;
        out->append(buf, (size_t)n);
    }
    close(fd);
    return INI_READ_OK;
}

bool INI_ReplaceFile(const std::string& path, const std::string& bytes)
{
    std::string target = ResolveTarget(path);
    // Kept beside the target because rename cannot cross file systems.
    std::string temp = target + ".XXXXXX";
    int fd = FaultAt(1) ? -1 : mkstemp(temp.data());
    if (fd < 0)
        return false;
    struct stat st;
    mode_t mode = 0644;
    if (stat(target.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    // mkstemp makes the file accessible to its owner alone, so the wanted mode is set before the
    // rename.
    bool ok = fchmod(fd, mode) == 0;
    ok = ok && !FaultAt(2) && WriteAll(fd, bytes);
    ok = ok && !FaultAt(3) && fsync(fd) == 0;
    // close stands first so that it runs after a failed step too.
    ok = (close(fd) == 0) && ok;
    ok = ok && !FaultAt(4) && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    int dirFd = open(INI_FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // Makes the rename itself durable; the file is already replaced, so a failure here is
        // ignored.
        fsync(dirFd);
        close(dirFd);
    }
    return true;
}

bool INI_MakeFolders(const std::string& folder)
{
    size_t pos = 0;
    while (pos <= folder.size()) {
        size_t slash = folder.find('/', pos);
        if (slash == std::string::npos)
            slash = folder.size();
        std::string path = folder.substr(0, slash);
        if (!path.empty() && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        pos = slash + 1;
    }
    // mkdir reports EEXIST for a plain file too, so the result must be checked to be a folder.
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void INI_FailNextReplaceAt(int step) { g_failStep = step; }
