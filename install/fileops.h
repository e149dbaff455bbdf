#pragma once
// The file system calls of the copy engine, behind an interface that tests
// replace to inject short reads and writes, failures and a clock.
#include <cstdint>
#include <string>

class InstFileOps {
public:
    virtual ~InstFileOps() = default;
    virtual bool Exists(const std::string& path);
    virtual bool IsFolder(const std::string& path);
    // Size of a regular file; false when it is not one.
    virtual bool FileSize(const std::string& path, uint64_t* size);
    virtual int OpenRead(const std::string& path);           // -1 on failure
    virtual int CreateNew(const std::string& path);          // exclusive; -1 on failure
    virtual long Read(int fd, void* buf, unsigned long size); // -1 on failure
    virtual long Write(int fd, const void* buf, unsigned long size);
    virtual bool Close(int fd);
    // The destination takes the source's permission bits and times.
    virtual bool CopyAttributes(int fromFd, int toFd);
    virtual bool Rename(const std::string& from, const std::string& to);
    virtual bool Remove(const std::string& path);            // a file
    virtual bool MakeFolder(const std::string& path);
    virtual bool RemoveEmptyFolder(const std::string& path); // never recursive
    // 0 when files and folders can be made in the existing folder, else the
    // system's error number saying why not.
    virtual int FolderWritable(const std::string& path);
    // Free bytes for an unprivileged user, and the mount point, of the file
    // system that holds `path` (an existing folder).
    virtual bool FreeSpace(const std::string& path, uint64_t* freeBytes, std::string* mountPoint);
    virtual uint64_t NowMs();
};

// The real file system (and the platform clock).
InstFileOps& INST_SystemFileOps();
