#pragma once
// Lengths in the program's dialogs: chart units shown and read as inches or
// centimetres with two decimals, by the chart's unit (metric).
#include <string>

constexpr int LENGTH_FIELD_CHARS = 7;   // characters a length field accepts
constexpr long LENGTH_INVALID = -1;

// "1.50" for 480 units in inches; hundredths rounded to the nearest.
std::string LENGTH_Format(long units, bool metric);
// Digits with at most one "." to chart units, rounded; LENGTH_INVALID for text
// that is no such number. An empty (or blank) text sets *empty and answers
// LENGTH_INVALID.
long LENGTH_Parse(const std::string& text, bool metric, bool* empty = nullptr);
