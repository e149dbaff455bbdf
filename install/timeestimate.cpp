/*
 * Turns copy progress into a percentage, an estimate of the seconds left and its clock text. The
 * caller passes the same CopyTiming for every chunk, because the running average and the last
 * shown estimate live there between calls.
 */
#include "install/timeestimate.h"

#include <cstdio>

namespace {

// Keeps the products below in 64 bits for any 32-bit byte count.
constexpr uint64_t kMaxRate = 1000000000;

}  // namespace

int INST_Percentage(uint64_t done, uint64_t total)
{
    if (total == 0)
        return 0;
    if (done >= total)
        return 100;
    // Division rounds down, so 999 of 1000 bytes gives 99; 100 appears only when done reaches
    // total.
    return (int)(done * 100 / total);
}

bool INST_TimeChunk(CopyTiming* t, uint64_t chunkMs, uint64_t chunkBytes, uint64_t bytesDone,
                    uint64_t total, uint64_t filesLeft, uint64_t* seconds)
{
    if (chunkBytes == 0)
        return false;
    // Milliseconds per 1000 bytes, rounded down: 50 ms for 16384 bytes gives 3.
    uint64_t rate = chunkMs * 1000 / chunkBytes;
    if (rate > kMaxRate)
        rate = kMaxRate;
    t->averageMsPer1000 = t->haveAverage ? (t->averageMsPer1000 + rate) / 2 : rate;
    t->haveAverage = true;
    if (!t->haveCloseTime || total == 0)
        return false;
    if (t->samplesToSkip > 0) {
        --t->samplesToSkip;
        return false;
    }
    uint64_t after = bytesDone + chunkBytes;
    // Clamped at 0, since the unsigned subtraction would wrap past the total.
    uint64_t left = after >= total ? 0 : total - after;
    uint64_t ms = (t->closeMs + t->openMs) * filesLeft + left * t->averageMsPer1000 / 1000;
    uint64_t estimate = ms / 1000;
    if (t->haveShown && estimate >= t->lastShownSeconds)
        return false;
    t->haveShown = true;
    t->lastShownSeconds = estimate;
    *seconds = estimate;
    return true;
}

std::string INST_FormatTimeLeft(uint64_t seconds)
{
    char buf[64];
    // Hours are not wrapped: 3725 gives "01:02:05" and 360000 gives "100:00:00".
    snprintf(buf, sizeof buf, "%02llu:%02llu:%02llu", (unsigned long long)(seconds / 3600),
             (unsigned long long)(seconds / 60 % 60), (unsigned long long)(seconds % 60));
    return buf;
}
