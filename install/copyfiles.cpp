/*
 * Copies the script's files one after another, reporting progress and recording each change in the
 * install log so that it can be undone. INST_CopyFiles first settles on a usable destination, then
 * finds each source, asking for disks, and hands it to INST_CopyOneFile. That function writes to a
 * temporary name, checks the result and renames it into place. CopyRun carries the progress and
 * timing state from file to file, and a nonzero code from any stage ends the loop.
 */
#include "install/copyfiles.h"

#include <vector>

#include "install/abort.h"
#include "install/askpaths.h"
#include "install/freespace.h"
#include "install/script.h"
#include "resources/install/installids.h"

namespace {

constexpr int kAborted = -1;

// A clock that steps back counts as 0 ms; the unsigned subtraction would otherwise wrap to a huge
// time.
uint64_t Elapsed(uint64_t from, uint64_t to) { return to >= from ? to - from : 0; }

std::string LastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Names tried beside a file before the copy gives up.
constexpr int kFreeNameTries = 1000;

// A name beside `path` that is not taken; empty when every name tried is.
std::string FreeNameBeside(const std::string& path, const char* suffix, InstFileOps& ops)
{
    std::string name = path + suffix;
    // For "a.txt" and ".qlnold" this tries a.txt.qlnold, then a.txt.qlnold1, and so on up to
    // a.txt.qlnold1000.
    for (int n = 1; ops.Exists(name); ++n) {
        if (n > kFreeNameTries)
            return std::string();
        name = path + suffix + std::to_string(n);
    }
    return name;
}

// Makes every missing folder above `path`, from the root down, logging each.
void MakeFoldersAbove(const std::string& path, InstFileOps& ops, InstallLog* log)
{
    // Starting at 1 skips the leading slash. "/opt/app/x.txt" yields "/opt" and then "/opt/app";
    // the last part has no slash after it and is never made as a folder.
    size_t pos = 1;
    for (;;) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos)
            return;
        std::string folder = path.substr(0, slash);
        if (!ops.IsFolder(folder)) {
            // A failure just ends the walk, because the caller's second attempt to create the file
            // shows whether it mattered.
            if (!ops.MakeFolder(folder))
                return;
            INST_LogFolder(log, folder);
        }
        pos = slash + 1;
    }
}

bool WriteWhole(InstFileOps& ops, int fd, const std::vector<char>& buf, long n)
{
    // A short write counts as a failure; the rest of the buffer is not retried.
    return ops.Write(fd, buf.data(), (unsigned long)n) == n;
}

void ShowTimeLeft(CopyRun* run, uint64_t chunkMs, uint64_t chunkBytes, uint64_t done)
{
    uint64_t seconds = 0;
    if (INST_TimeChunk(&run->timing, chunkMs, chunkBytes, done, run->total, run->filesLeft, &seconds))
        run->ui->SetTimeLeft(INST_FormatTimeLeft(seconds));
}

// Copies the open source into the open destination; 0, 2403 or kAborted.
int CopyData(CopyRun* run, int from, int to, uint64_t* copied)
{
    InstFileOps& ops = *run->ops;
    std::vector<char> buf;
    buf.resize(run->bufSize ? run->bufSize : INST_DEFAULT_BUFSIZE);
    *copied = 0;
    for (;;) {
        uint64_t start = ops.NowMs();
        long n = ops.Read(from, buf.data(), buf.size());
        if (n < 0)
            return IDS_TRANSFER_ERROR;
        if (n == 0)
            return 0;
        if (!WriteWhole(ops, to, buf, n))
            return IDS_TRANSFER_ERROR;
        uint64_t chunk = (uint64_t)n;
        // The estimate gets the byte count before this chunk, while the percentage below includes
        // it.
        ShowTimeLeft(run, Elapsed(start, ops.NowMs()), chunk, run->bytesDone + *copied);
        run->ui->SetPercent(INST_Percentage(run->bytesDone + *copied + chunk, run->total));
        *copied += chunk;
        // Pumping comes before the check, so an abort raised while events are handled stops the
        // copy after this chunk.
        run->ui->Pump();
        if (INST_Aborted())
            return kAborted;
    }
}

// Puts the finished temporary file in place of `dest`, keeping an existing
// file's old content for the abort path.
int PutInPlace(CopyRun* run, const std::string& temp, const std::string& dest)
{
    InstFileOps& ops = *run->ops;
    if (ops.Exists(dest)) {
        if (ops.IsFolder(dest))
            return IDS_CANNOT_WRITE;
        std::string backup = FreeNameBeside(dest, ".qlnold", ops);
        // The old file moves aside before the new one takes its name, and is logged at once. If
        // the last rename then fails, undoing the log still brings the old content back.
        if (backup.empty() || !ops.Rename(dest, backup))
            return IDS_CANNOT_WRITE;
        INST_LogReplaced(run->log, dest, backup);
    } else {
        // Logged before the rename; should that fail, the undo finds no such file and skips the
        // entry.
        INST_LogFile(run->log, dest);
    }
    return ops.Rename(temp, dest) ? 0 : IDS_CANNOT_WRITE;
}

}  // namespace

int INST_CopyOneFile(CopyRun* run, const std::string& source, const std::string& dest)
{
    InstFileOps& ops = *run->ops;
    uint64_t sourceSize = 0;
    if (!ops.FileSize(source, &sourceSize))
        return IDS_TRANSFER_ERROR;
    // A name the file system would cut short could name the destination itself.
    if (!SCR_NameIsPlain(dest))
        return IDS_CANNOT_WRITE;
    std::string temp = FreeNameBeside(dest, ".qlnpart", ops);
    if (temp.empty())
        return IDS_CANNOT_WRITE;

    uint64_t openStart = ops.NowMs();
    int from = ops.OpenRead(source);
    if (from < 0)
        return IDS_TRANSFER_ERROR;
    int to = ops.CreateNew(temp);
    if (to < 0) {
        // Folders are made only after a first failed attempt, so the usual case costs no extra
        // calls. The temporary file lies beside `dest`, so both need the same folders.
        MakeFoldersAbove(dest, ops, run->log);
        to = ops.CreateNew(temp);
    }
    if (to < 0) {
        ops.Close(from);
        return IDS_CANNOT_WRITE;
    }
    run->timing.openMs = Elapsed(openStart, ops.NowMs());

    uint64_t copied = 0;
    int rc = CopyData(run, from, to, &copied);
    // This needs both descriptors open, and it follows the data because later writes would change
    // the modification time again.
    if (rc == 0)
        ops.CopyAttributes(from, to);
    uint64_t closeStart = ops.NowMs();
    bool closedFrom = ops.Close(from);
    bool closedTo = ops.Close(to);
    run->timing.closeMs = Elapsed(closeStart, ops.NowMs());
    run->timing.haveCloseTime = true;
    // Closing can report a write error that came late, and a count that differs from the size read
    // at the start means the source changed or was cut short. Either way the existing destination
    // has not been touched yet.
    if (rc == 0 && (!closedTo || !closedFrom || copied != sourceSize))
        rc = IDS_TRANSFER_ERROR;
    if (rc == 0)
        rc = PutInPlace(run, temp, dest);
    if (rc != 0) {
        // Reached on an abort too, so no partial file stays behind.
        ops.Remove(temp);
        return rc;
    }
    run->bytesDone += copied;
    return 0;
}

bool INST_CopyFiles(const std::string& script, InstallPaths* paths, InstallLog* log, InstFileOps& ops,
                    InstUi& ui)
{
    CopyRun run;
    run.ops = &ops;
    run.ui = &ui;
    run.log = log;
    run.total = SCR_Decimal32(SCR_HeaderKey(script, IDS_KEY_EXACTBYTES));
    uint64_t needed = SCR_Decimal32(SCR_HeaderKey(script, IDS_KEY_NEEDBYTES));
    run.bufSize = SCR_Decimal16(SCR_HeaderKey(script, IDS_KEY_BUFSIZE));
    run.timing.samplesToSkip = (int)SCR_Decimal16(SCR_HeaderKey(script, IDS_KEY_NUMTIMESAMPLES));
    ScriptOffers offers = SCR_Offers(script);

    // Both checks are repeated after each trip through the dialog, since the user may have picked
    // another destination.
    for (;;) {
        if (INST_Aborted())
            return false;
        std::string extra;
        int rc = INST_CheckCreatable(paths->dest, ops, &extra);
        if (rc == 0)
            rc = INST_CheckFreeSpace(paths->dest, needed, ops, &extra);
        if (rc == 0)
            break;
        ui.Warn(rc, extra);
        if (!INST_AskPaths(ui, paths, offers))
            return false;
    }

    run.filesLeft = SCR_Decimal32(SCR_HeaderKey(script, IDS_KEY_NUMFILES));
    bool began = false;
    int rc = 0;
    // Declared outside the loop so that the warning at the end can name the file that failed.
    std::string dest;
    for (const ScriptFile& f : SCR_Files(script)) {
        dest = paths->dest + f.dest;
        if (!began) {
            ui.BeginCopying();
            began = true;
        }
        ui.ShowFileName(LastComponent(dest));
        std::string source = paths->source + f.source;
        uint64_t size = 0;
        // Asking for the size doubles as the test that the right disk is there. The folder the
        // user gives replaces paths->source, so later files are looked for there first.
        while (!INST_Aborted() && !ops.FileSize(source, &size)) {
            std::string folder = paths->source;
            if (!ui.AskForDisk(f.diskLabel, &folder)) {
                INST_SetAbort(true);
                break;
            }
            paths->source = INST_WithSlash(folder);
            source = paths->source + f.source;
        }
        if (INST_Aborted()) {
            rc = kAborted;
            break;
        }
        rc = INST_CopyOneFile(&run, source, dest);
        if (rc != 0)
            break;
        // The count comes from the script header and may be lower than the real list; the test
        // keeps the unsigned value from wrapping.
        if (run.filesLeft > 0)
            --run.filesLeft;
    }
    if (rc == 0 && began) {
        ui.SetTimeLeft(INST_FormatTimeLeft(0));
        ui.SetPercent(100);
    }
    if (began)
        ui.EndCopying();
    // An abort matches neither code, so it ends without a warning here.
    if (rc == IDS_CANNOT_WRITE)
        ui.Warn(rc, SCR_Printable(dest));
    else if (rc == IDS_TRANSFER_ERROR)
        ui.Warn(rc, std::string());
    return rc == 0;
}
