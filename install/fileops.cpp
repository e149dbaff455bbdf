/*
 * Wraps POSIX file calls in virtual methods that report failure through their return values. The
 * copy engine opens descriptors here, passes them back for reading, writing and attributes, and
 * must close them itself. The methods keep no state between calls, so a single shared object
 * serves the program.
 */
#include "install/fileops.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/timer.h"

bool InstFileOps::Exists(const std::string& path)
{
    struct stat st;
    // lstat does not follow links, so a dangling link still counts as a taken name; CreateNew
    // would fail on it.
    return lstat(path.c_str(), &st) == 0;
}

bool InstFileOps::IsFolder(const std::string& path)
{
    struct stat st;
    // stat follows links, so a link to a folder is accepted as a folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool InstFileOps::FileSize(const std::string& path, uint64_t* size)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *size = (uint64_t)st.st_size;
    return true;
}

int InstFileOps::OpenRead(const std::string& path)
{
    return open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

int InstFileOps::CreateNew(const std::string& path)
{
    // O_EXCL makes the call fail if the name has appeared since it was found free, so nothing
    // existing is overwritten.
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

long InstFileOps::Read(int fd, void* buf, unsigned long size)
{
    for (;;) {
        ssize_t n = read(fd, buf, size);
        // A signal can interrupt the call before any data has moved; that is a reason to try
        // again, not an error.
        if (n < 0 && errno == EINTR)
            continue;
        return (long)n;
    }
}

long InstFileOps::Write(int fd, const void* buf, unsigned long size)
{
    for (;;) {
        ssize_t n = write(fd, buf, size);
        if (n < 0 && errno == EINTR)
            continue;
        // May be less than `size`; the caller has to compare.
        return (long)n;
    }
}

bool InstFileOps::Close(int fd) { return close(fd) == 0; }

bool InstFileOps::CopyAttributes(int fromFd, int toFd)
{
    struct stat st;
    if (fstat(fromFd, &st) != 0)
        return false;
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    // The mask drops the set-user-ID, set-group-ID and sticky bits. The times are set even when
    // the mode change fails, but the result is then false.
    bool modeOk = fchmod(toFd, st.st_mode & 0777) == 0;
    return futimens(toFd, times) == 0 && modeOk;
}

bool InstFileOps::Rename(const std::string& from, const std::string& to)
{
    // An existing file at `to` is replaced in one step, which the undo relies on to put old
    // content back.
    return rename(from.c_str(), to.c_str()) == 0;
}

bool InstFileOps::Remove(const std::string& path) { return unlink(path.c_str()) == 0; }

bool InstFileOps::MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0; }

bool InstFileOps::RemoveEmptyFolder(const std::string& path) { return rmdir(path.c_str()) == 0; }

int InstFileOps::FolderWritable(const std::string& path)
{
    // Making an entry in a folder takes both write and search permission.
    return access(path.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

bool InstFileOps::FreeSpace(const std::string& path, uint64_t* freeBytes, std::string* mountPoint)
{
    struct statvfs vfs;
    struct stat st;
    if (statvfs(path.c_str(), &vfs) != 0 || stat(path.c_str(), &st) != 0)
        return false;
    *freeBytes = (uint64_t)vfs.f_bavail * (uint64_t)vfs.f_frsize;
    // The mount point is the highest folder above `path` on the same device.
    std::string mount = path;
    while (mount.size() > 1 && mount.back() == '/')
        mount.pop_back();
    for (;;) {
        size_t slash = mount.rfind('/');
        if (slash == std::string::npos || mount == "/")
            break;
        // For /mnt/usb/apps with a device mounted at /mnt/usb, the parent /mnt/usb is on the same
        // device and becomes the candidate; /mnt is on another, so the walk stops at /mnt/usb.
        std::string parent = slash == 0 ? "/" : mount.substr(0, slash);
        struct stat ps;
        if (stat(parent.c_str(), &ps) != 0 || ps.st_dev != st.st_dev)
            break;
        mount = parent;
    }
    *mountPoint = mount;
    return true;
}

uint64_t InstFileOps::NowMs() { return PLT_Now(); }

InstFileOps& INST_SystemFileOps()
{
    static InstFileOps ops;
    return ops;
}
