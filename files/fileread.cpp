/*
 * Loads a whole regular file into a byte vector with POSIX calls, reporting failure as a message
 * number, and answers simple questions about paths through stat.
 */
#include "files/fileread.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "resources/ids.h"

int FILE_ReadAll(const std::string& path, std::vector<BYTE>* out)
{
    return FILE_ReadAllLimited(path, FILE_READ_LIMIT, out);
}

int FILE_ReadAllLimited(const std::string& path, size_t limit, std::vector<BYTE>* out)
{
    out->clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return IDS_ERR_OPENFILE;
    struct stat st;
    // Asking the descriptor, not the path, describes the very file that was opened, even if the
    // name has been given to another since.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return IDS_ERR_OPENFILE;
    }
    // A file of exactly `limit` bytes is still read.
    if ((unsigned long long)st.st_size > limit) {
        ::close(fd);
        return IDS_ERR_READFILE;
    }
    out->resize((size_t)st.st_size);
    size_t got = 0;
    while (got < out->size()) {
        ssize_t n = ::read(fd, out->data() + got, out->size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            out->clear();
            return IDS_ERR_OPENFILE;
        }
        // The file became shorter after fstat; the resize below drops the unread tail.
        if (n == 0)
            break;
        got += (size_t)n;
    }
    out->resize(got);
    ::close(fd);
    return 0;
}

bool FILE_Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool FILE_IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
