#pragma once
// The Normal chart file and the preferences file (the same form without
// objects and notes): reading and writing whole files.
#include <string>
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

// The file's bytes for a chart (with its notes) or for preferences. 0, 3021 or 3046.
int CHF_WriteChartBytes(ObjRef doc, bool preferences, std::vector<BYTE>* out);
// Reads a chart or preferences from bytes into the document, whose chart
// window holds the font table. 0, 3021 or 3044. A refusal leaves the document
// unchanged, except a 3044 from laying out the built chart (stored placements
// that overflow): the document then holds that sound chart, for the caller to discard.
int CHF_ReadChartBytes(ObjRef doc, const BYTE* data, size_t size, bool preferences);

// Whole files, written through the safe writer.
// Writing: 0, 3003, 3006, 3019, 3021 or 3046. Reading: 0, 3005 (cannot be opened), 3021 or 3044.
int CHF_WriteChart(ObjRef doc, const std::string& path);
int CHF_ReadChart(ObjRef doc, const std::string& path);
int CHF_WritePreferences(ObjRef doc, const std::string& path);
int CHF_ReadPreferences(ObjRef doc, const std::string& path);

// Whether the bytes / the file start with a valid chart header (0) or not (3044).
int CHF_CheckHeader(const BYTE* data, size_t size);
bool CHF_IsChartFile(const std::string& path);
