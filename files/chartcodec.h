#pragma once
// The chart file grammar: a ChartImage to bytes and back. Reading checks every
// block and every count that the grammar depends on; references are checked
// later (chartcheck.h).
#include <string>
#include <vector>
#include "files/chartimage.h"

// Appends the file (header to pass 2; then the notes unless preferences) to out.
// 0 or 3046 (a box or work-group frame without its line, a block too long).
int CHF_Encode(const ChartImage& img, bool preferences, std::vector<BYTE>* out);

// Parses the bytes. Preferences: reads up to the prototypes and fonts only.
// 0 or 3044.
int CHF_Decode(const BYTE* data, size_t size, bool preferences, ChartImage* img);


