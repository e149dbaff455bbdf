#pragma once
// Progress percentage and the estimate of the time left while copying.
#include <cstdint>
#include <string>

struct CopyTiming {
    int samplesToSkip = 0;        // chunks to wait, once a close time is known
    bool haveAverage = false;
    uint64_t averageMsPer1000 = 0; // milliseconds per 1000 bytes
    uint64_t openMs = 0;          // opening the last file pair
    bool haveCloseTime = false;
    uint64_t closeMs = 0;         // closing the last file pair
    bool haveShown = false;
    uint64_t lastShownSeconds = 0;
};

// Percentage of done bytes in total, 0 to 100; 0 when the total is 0.
int INST_Percentage(uint64_t done, uint64_t total);

// Takes one copied chunk into the timing. Answers true with the new time
// left in *seconds when it should be shown (the first estimate, or one
// lower than the last shown); false while estimates are being waited for,
// when the total is 0, or when the estimate is not lower.
bool INST_TimeChunk(CopyTiming* t, uint64_t chunkMs, uint64_t chunkBytes, uint64_t bytesDone,
                    uint64_t total, uint64_t filesLeft, uint64_t* seconds);

// "hh:mm:ss", each part with a leading "0" below 10.
std::string INST_FormatTimeLeft(uint64_t seconds);
