/*
 * Implements the scripted user and the faulty file system that the installer tests plug into a
 * run. FakeUi replays prepared answers in call order and notes what it was asked. FakeOps moves a
 * hand-driven clock and applies the chosen faults, but otherwise forwards to InstFileOps, so real
 * files change.
 */
#include "tests/install/fakes.h"

#include <fstream>
#include <sstream>

#include "install/abort.h"
#include "platform/msgqueue.h"
#include "resources/install/installres.h"

void UseScript(const std::string& script)
{
    // Static, because the resources are registered by pointer and size and the bytes must outlive
    // this call. The next call replaces them.
    static std::string text;
    text = script;
    INST_UseInstallerResources(text.data(), text.size());
    INST_SetAbort(false);
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FakeUi::AskPaths(InstallPaths* paths, const ScriptOffers& offers)
{
    lastOffers = offers;
    // The index is taken before counting, so the first dialog uses answer 0.
    size_t n = (size_t)pathsAsked++;
    if (n < pathAnswers.size())
        return pathAnswers[n](paths);
    return true;
}

bool FakeUi::AskForDisk(const std::string& diskLabel, std::string* sourceFolder)
{
    size_t n = diskLabels.size();
    // The label is noted even when the answer is Exit.
    diskLabels.push_back(diskLabel);
    if (n >= diskAnswers.size() || diskAnswers[n].empty())
        return false;
    *sourceFolder = diskAnswers[n];
    return true;
}

void FakeUi::Pump()
{
    ++pumps;
    if (onPump)
        onPump(pumps);
    if (pumpQueue)
        PLT_PumpUntilIdle();
}

long FakeOps::Read(int fd, void* buf, unsigned long size)
{
    clock += msPerRead;
    // With maxRead 100, a request for 1000 bytes yields at most 100, so callers must cope with
    // short reads.
    if (maxRead && size > maxRead)
        size = maxRead;
    return InstFileOps::Read(fd, buf, size);
}

long FakeOps::Write(int fd, const void* buf, unsigned long size)
{
    ++writes;
    // Counting starts at 1, so a shortWriteAt of 0 never matches. The shortened write really
    // happens and leaves size - 1 bytes to be written.
    if (writes == shortWriteAt && size > 0)
        return InstFileOps::Write(fd, buf, size - 1);
    return InstFileOps::Write(fd, buf, size);
}

bool FakeOps::Close(int fd)
{
    clock += msPerClose;
    // The descriptor is really closed even when an error is reported, so the fault leaks nothing.
    bool ok = InstFileOps::Close(fd);
    return fd == failCloseOf ? false : ok;
}

int FakeOps::OpenRead(const std::string& path)
{
    clock += msPerOpen;
    return InstFileOps::OpenRead(path);
}

int FakeOps::CreateNew(const std::string& path)
{
    clock += msPerOpen;
    if (failCreates)
        return -1;
    int fd = InstFileOps::CreateNew(path);
    if (fd >= 0)
        createdFds.push_back(fd);
    return fd;
}

int FakeOps::FolderWritable(const std::string& path)
{
    if (!unwritable.empty() && path == unwritable)
        return unwritableErrno;
    return InstFileOps::FolderWritable(path);
}

bool FakeOps::FreeSpace(const std::string& path, uint64_t* bytes, std::string* mount)
{
    if (!fakeSpace)
        return InstFileOps::FreeSpace(path, bytes, mount);
    *bytes = freeBytes;
    *mount = mountPoint;
    return true;
}
