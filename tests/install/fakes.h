#pragma once
// A scripted user and a file system with faults for the installer's tests.
#include <functional>
#include <string>
#include <vector>

#include "install/fileops.h"
#include "install/ui.h"

// Registers the installer's resources with this script and clears the abort flag.
void UseScript(const std::string& script);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

class FakeUi : public InstUi {
public:
    struct Warning {
        int id;
        std::string extra;
    };
    std::vector<Warning> warnings;
    std::vector<int> informs;
    std::vector<std::string> timeTexts;
    std::vector<int> percents;
    std::vector<std::string> fileNames;
    std::vector<std::string> diskLabels;
    std::vector<int> floating;
    int pathsAsked = 0;
    int pumps = 0;
    ScriptOffers lastOffers;

    // Answers of the paths dialog: each changes the paths and says Continue
    // (true) or Exit (false); when none is left, Continue as they stand.
    std::vector<std::function<bool(InstallPaths*)>> pathAnswers;
    // Answers of the disk prompt: the folder to type, or "" for Exit.
    std::vector<std::string> diskAnswers;
    // Called on every pump (the chunk loop's chance to press Cancel).
    std::function<void(int pump)> onPump;
    bool pumpQueue = false;   // also run the window message queue

    void Warn(int stringId, const std::string& extra) override { warnings.push_back({stringId, extra}); }
    void Inform(int stringId) override { informs.push_back(stringId); }
    bool AskPaths(InstallPaths* paths, const ScriptOffers& offers) override;
    bool AskForDisk(const std::string& diskLabel, std::string* sourceFolder) override;
    void ShowFileName(const std::string& name) override { fileNames.push_back(name); }
    void SetPercent(int percent) override { percents.push_back(percent); }
    void SetTimeLeft(const std::string& text) override { timeTexts.push_back(text); }
    void ShowFloating(int dialogId) override { floating.push_back(dialogId); }
    void HideFloating() override { floating.push_back(-1); }
    void Pump() override;
};

// The real file system with a controllable clock and faults.
class FakeOps : public InstFileOps {
public:
    uint64_t clock = 0;
    uint64_t msPerRead = 0;        // the clock moves this much on every read
    uint64_t msPerOpen = 0;        // ... on every open and create
    uint64_t msPerClose = 0;       // ... on every close
    unsigned long maxRead = 0;     // reads return at most this many bytes (0: no limit)
    int shortWriteAt = 0;          // the Nth write writes one byte less (0: never)
    int failCloseOf = -1;          // this descriptor's close reports an error
    bool failCreates = false;      // every create fails
    std::string unwritable;        // this folder cannot be written ...
    int unwritableErrno = 0;       // ... for this reason
    bool fakeSpace = false;        // FreeSpace answers the two values below
    uint64_t freeBytes = 0;
    std::string mountPoint = "/";
    int writes = 0;
    std::vector<int> createdFds;

    long Read(int fd, void* buf, unsigned long size) override;
    long Write(int fd, const void* buf, unsigned long size) override;
    bool Close(int fd) override;
    int OpenRead(const std::string& path) override;
    int CreateNew(const std::string& path) override;
    bool FreeSpace(const std::string& path, uint64_t* bytes, std::string* mount) override;
    int FolderWritable(const std::string& path) override;
    uint64_t NowMs() override { return clock; }
};
