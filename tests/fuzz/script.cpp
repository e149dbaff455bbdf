// The install script. Any bytes as the installer's script: every part of it
// parses, and the source check and the copy step run against a file system
// held in memory, with a user who takes the paths as given and has no other
// disk.
// The copy ends; it creates nothing outside the destination folder; a copy
// that succeeds puts every file in place with its content; undoing the log
// leaves the file system as it was.
#include <cerrno>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "install/abort.h"
#include "install/copyfiles.h"
#include "install/driver.h"
#include "install/fileops.h"
#include "install/installlog.h"
#include "install/paths.h"
#include "install/script.h"
#include "install/ui.h"
#include "resources/install/installids.h"
#include "resources/install/installres.h"
#include "tests/fuzz/fuzzenv.h"

namespace {

const char kTarget[] = "script";
// Both folder names end in a slash because script names are appended to them directly and inside()
// compares them as prefixes.
const std::string kSource = "/src/";
const std::string kDest = "/dest/";

// Files and folders in memory. A name is taken as the file system takes a C
// string: up to its first NUL.
class MemoryOps : public InstFileOps {
public:
    std::map<std::string, std::string> files;
    std::set<std::string> folders{"/", "/src", "/dest"};
    uint64_t clock = 0;

    // The one form under which a path is stored and looked up: "/dest/sub/" and "/dest/sub" both
    // give "/dest/sub". The size test keeps the root as "/" instead of emptying it.
    static std::string key(const std::string& path)
    {
        std::string k(path.c_str());
        while (k.size() > 1 && k.back() == '/')
            k.pop_back();
        return k;
    }
    // Expects a result of key(), without a trailing slash: "/dest/a" gives "/dest", and "/dest"
    // gives "/", since its only slash is at position 0.
    static std::string parent(const std::string& k)
    {
        size_t slash = k.rfind('/');
        return slash == 0 || slash == std::string::npos ? "/" : k.substr(0, slash);
    }
    bool Exists(const std::string& p) override { return files.count(key(p)) || folders.count(key(p)); }
    bool IsFolder(const std::string& p) override { return folders.count(key(p)) != 0; }
    bool FileSize(const std::string& p, uint64_t* size) override
    {
        auto it = files.find(key(p));
        if (it == files.end())
            return false;
        *size = it->second.size();
        return true;
    }
    // Holds the file's key, not its bytes, so reads and writes go through the files map. A
    // descriptor works in one direction only: Read refuses a writing one and Write a reading one.
    struct Open {
        std::string path;
        size_t pos = 0;
        bool write = false;
    };
    std::map<int, Open> open;
    int nextFd = 3;
    int OpenRead(const std::string& p) override
    {
        if (!files.count(key(p)))
            return -1;
        open[nextFd] = Open{key(p), 0, false};
        return nextFd++;
    }
    // Refuses a name already taken by a file or folder, and one whose parent folder is missing, so
    // the copy step has to make the folders first and cannot overwrite by creating.
    int CreateNew(const std::string& p) override
    {
        std::string k = key(p);
        if (Exists(k) || !folders.count(parent(k)))
            return -1;
        files[k] = std::string();
        open[nextFd] = Open{k, 0, true};
        return nextFd++;
    }
    long Read(int fd, void* buf, unsigned long size) override
    {
        auto it = open.find(fd);
        if (it == open.end() || it->second.write)
            return -1;
        const std::string& s = files[it->second.path];
        // The inner min keeps the subtraction from wrapping below zero. For 12 bytes at position
        // 10, a request for 4096 gives 2; the next one gives 0, the end of the file.
        size_t n = std::min<size_t>(size, s.size() - std::min(s.size(), it->second.pos));
        s.copy((char*)buf, n, it->second.pos);
        it->second.pos += n;
        return (long)n;
    }
    long Write(int fd, const void* buf, unsigned long size) override
    {
        auto it = open.find(fd);
        if (it == open.end() || !it->second.write)
            return -1;
        files[it->second.path].append((const char*)buf, size);
        return (long)size;
    }
    bool Close(int fd) override { return open.erase(fd) != 0; }
    bool CopyAttributes(int, int) override { return true; }
    // Replaces a file already at the new name but refuses a folder there. The content is taken out
    // before the old entry is erased, so renaming a file to its own name keeps it.
    bool Rename(const std::string& from, const std::string& to) override
    {
        auto it = files.find(key(from));
        if (it == files.end() || folders.count(key(to)) || !folders.count(parent(key(to))))
            return false;
        std::string content = it->second;
        files.erase(it);
        files[key(to)] = content;
        return true;
    }
    bool Remove(const std::string& p) override { return files.erase(key(p)) != 0; }
    bool MakeFolder(const std::string& p) override
    {
        std::string k = key(p);
        if (Exists(k) || !folders.count(parent(k)))
            return false;
        folders.insert(k);
        return true;
    }
    // The slash added to the prefix keeps a neighbour such as "/dest/sub2" from counting as
    // content of "/dest/sub", and keeps the folder from matching itself.
    bool RemoveEmptyFolder(const std::string& p) override
    {
        std::string k = key(p) + "/";
        for (const auto& f : files)
            if (f.first.compare(0, k.size(), k) == 0)
                return false;
        for (const std::string& d : folders)
            if (d.compare(0, k.size(), k) == 0)
                return false;
        return folders.erase(key(p)) != 0;
    }
    int FolderWritable(const std::string& p) override { return folders.count(key(p)) ? 0 : ENOENT; }
    bool FreeSpace(const std::string&, uint64_t* freeBytes, std::string* mountPoint) override
    {
        *freeBytes = 1ull << 40;
        *mountPoint = "/";
        return true;
    }
    // Time moves by 3 ms a call and not with the real clock, so the same input sees the same times
    // on every run.
    uint64_t NowMs() override { return clock += 3; }
};

// Takes the paths as given; shown the paths dialog again (after a refusal)
// or asked for another disk, leaves.
class QuietUi : public InstUi {
public:
    void Warn(int, const std::string&) override {}
    void Inform(int) override {}
    bool AskPaths(InstallPaths*, const ScriptOffers&) override { return false; }
    bool AskForDisk(const std::string&, std::string*) override { return false; }
};

// The folder must end in a slash. Against "/dest/", the first test accepts "/dest" itself and the
// second accepts "/dest/a"; "/destination" fails both, because its first six characters are
// "/desti".
bool inside(const std::string& k, const std::string& folder)
{
    return k + "/" == folder || k.compare(0, folder.size(), folder) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so that the bytes whose address goes to the installer resources still exist after
    // this function returns.
    static std::string script;
    script.assign((const char*)data, size);
    INST_UseInstallerResources(script.data(), script.size());
    // The abort flag outlives a run, and a refused script sets it, so it is cleared before the
    // input is tried.
    INST_SetAbort(false);

    std::vector<ScriptFile> files = SCR_Files(script);
    SCR_ProgramGroups(script);
    SCR_IniGroups(script);
    ScriptOffers offers = SCR_Offers(script);
    // The numbers are not used; the header values only have to go through the parser.
    for (int key : {IDS_KEY_NEEDBYTES, IDS_KEY_EXACTBYTES, IDS_KEY_INSTALLTO, IDS_KEY_BUFSIZE, IDS_KEY_NUMFILES})
        SCR_Decimal32(SCR_HeaderKey(script, key));
    std::string bad;
    int checked = SCR_CheckPaths(script, &bad);
    FZ_CHECK(kTarget, checked == 0 || checked == IDS_SCRIPT_PATH || checked == IDS_SCRIPT_NAME,
             "path check answers " + std::to_string(checked));
    FZ_CHECK(kTarget, SCR_NameIsPlain(bad), "a refused name is shown with control characters");

    // The source disk holds every file the script names and the preferences file.
    MemoryOps ops;
    // Puts one file on the source disk, unless its name is not plain or leads outside. For "a/b/c"
    // the loop adds "/src/a/b" and "/src/a" and stops at "/src"; it ends for any path because "/"
    // is a folder from the start. A name that is already a folder stays one. The name is part of
    // the content, so a copy taken from the wrong source shows up.
    auto addSource = [&](const std::string& name) {
        if (!SCR_NameIsPlain(name) || !SCR_PathStaysInside(name))
            return;
        std::string k = MemoryOps::key(kSource + name);
        for (std::string up = MemoryOps::parent(k); !ops.folders.count(up); up = MemoryOps::parent(up))
            ops.folders.insert(up);
        if (!ops.folders.count(k))
            ops.files[k] = "content of " + name;
    };
    for (const ScriptFile& f : files)
        addSource(f.source);
    addSource(SCR_SlashPath(SCR_HeaderKey(script, IDS_KEY_PREFFILE)));
    // Taken after the source files are in place, so that they do not count as something the copy
    // made.
    const MemoryOps initial = ops;

    InstallRun run;
    run.script = script;
    run.ops = &ops;
    QuietUi ui;
    run.ui = &ui;
    INST_CheckSource(&run, kSource);
    // A script that SCR_CheckPaths refused above must also have been stopped by INST_CheckSource
    // through the abort flag, which keeps the copy below from starting.
    FZ_CHECK(kTarget, checked == 0 || INST_Aborted(), "a refused script goes on");
    run.paths.dest = kDest;
    run.paths.addToMenu = offers.menu;
    bool copied = !INST_Aborted() && INST_CopyFiles(script, &run.paths, &run.log, ops, ui);
    // Looked at before the undo, which would remove the evidence. Names that were there from the
    // start may lie anywhere; a new one must be under the destination.
    for (const auto& f : ops.files)
        FZ_CHECK(kTarget, inside(f.first, kDest) || initial.files.count(f.first), "a file made outside: " + f.first);
    for (const std::string& d : ops.folders)
        FZ_CHECK(kTarget, inside(d, kDest) || initial.folders.count(d), "a folder made outside: " + d);
    if (copied) {
        // A destination named twice holds the last file copied to it.
        std::map<std::string, std::string> sourceOf;
        for (const ScriptFile& f : files)
            sourceOf[MemoryOps::key(kDest + f.dest)] = MemoryOps::key(run.paths.source + f.source);
        for (const auto& [dest, source] : sourceOf) {
            auto from = ops.files.find(source);
            auto to = ops.files.find(dest);
            FZ_CHECK(kTarget, from != ops.files.end() && to != ops.files.end() && to->second == from->second,
                     "a copied file is missing or differs: " + dest);
        }
    }
    // Undone after a successful copy as well as after a failed or skipped one. Comparing the whole
    // maps covers file contents, so a replaced file must have its old bytes again.
    INST_LogUndo(&run.log, ops);
    FZ_CHECK(kTarget, ops.files == initial.files && ops.folders == initial.folders, "undo leaves something behind");
    INST_SetAbort(false);
    return 0;
}
