/*
 * Replaces a file in one step by way of a temporary one, with SafeFile carrying the descriptor,
 * both paths and the first error between calls. SAFE_Open creates the temporary file, SAFE_Write
 * appends to it, and SAFE_Commit or SAFE_Abandon ends the sequence. Writes return nothing, so
 * success is known only from SAFE_Commit. An open file must reach one of the two endings, or its
 * descriptor and temporary file remain.
 */
#include "files/safewrite.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "resources/ids.h"

namespace {

int failCountdown = 0;

bool injectedFailure()
{
    // With 2 set, the first write lowers the count to 1 and succeeds, the second reaches 0 and
    // fails, and later ones pass.
    if (failCountdown <= 0)
        return false;
    return --failCountdown == 0;
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncFolder(const std::string& folder)
{
    int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

} // namespace

void SAFE_FailNthWrite(int n) { failCountdown = n; }

int SAFE_Open(SafeFile* f, const std::string& path)
{
    *f = SafeFile{};
    f->target = path;
    if (path.empty() || path.back() == '/')
        return IDS_ERR_CREATEFILE;
    struct stat st;
    // Only a regular file may be replaced: a rename over a device, pipe or
    // folder would put the chart in its place.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return IDS_ERR_CREATEFILE;
    // Placed in the target's own folder because rename cannot cross file systems.
    std::string pattern = folderOf(path) + "/.QLN" + nameOf(path) + ".XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0)
        return ::stat(path.c_str(), &st) == 0 ? IDS_ERR_OPENTEMPFILE : IDS_ERR_CREATEFILE;
    // Keep the target's permissions when it exists; otherwise the usual 0666 less umask.
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so it is put back at once.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    f->fd = fd;
    f->temp = buf.data();
    return 0;
}

void SAFE_Write(SafeFile* f, const void* bytes, size_t count)
{
    // After a failure further pieces are dropped, so the first error survives until commit.
    if (f->fd < 0 || f->error)
        return;
    if (injectedFailure()) {
        f->error = IDS_ERR_DISKSPACE;
        return;
    }
    const char* p = (const char*)bytes;
    // write may take only part of the bytes or be interrupted by a signal, so the loop goes on
    // from where it stopped.
    while (count > 0) {
        ssize_t n = ::write(f->fd, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            f->error = IDS_ERR_DISKSPACE;
            return;
        }
        p += n;
        count -= (size_t)n;
    }
}

void SAFE_Abandon(SafeFile* f)
{
    if (f->fd >= 0)
        ::close(f->fd);
    f->fd = -1;
    if (!f->temp.empty())
        ::unlink(f->temp.c_str());
    f->temp.clear();
}

int SAFE_Commit(SafeFile* f)
{
    if (f->fd < 0)
        return f->error ? f->error : IDS_ERR_CREATEFILE;
    int err = f->error;
    if (!err && ::fsync(f->fd) != 0)
        err = IDS_ERR_DISKSPACE;
    // The descriptor is closed even after an error, and an error already found is kept over one
    // from close.
    if (::close(f->fd) != 0 && !err)
        err = IDS_ERR_DISKSPACE;
    f->fd = -1;
    if (!err && ::rename(f->temp.c_str(), f->target.c_str()) != 0)
        err = IDS_ERR_WRITEFILE;
    if (err) {
        ::unlink(f->temp.c_str());
        f->temp.clear();
        return err;
    }
    f->temp.clear();
    // The rename has already happened, so a folder that cannot be synced does not turn the result
    // into a failure.
    syncFolder(folderOf(f->target));
    return 0;
}

int SAFE_WriteFile(const std::string& path, const BYTE* bytes, size_t count)
{
    SafeFile f;
    int err = SAFE_Open(&f, path);
    if (err)
        return err;
    SAFE_Write(&f, bytes, count);
    return SAFE_Commit(&f);
}

int SAFE_WriteFile(const std::string& path, const std::vector<BYTE>& bytes)
{
    return SAFE_WriteFile(path, bytes.data(), bytes.size());
}
