#pragma once
// A small complete chart for the file tests.
#include "tests/testchart/testchart.h"

// Three levels, assistants, every object kind, a note, extra fonts, a
// password; object ids above 65535 when asked. Laid out as a chart read from
// its file is.
void TC_BuildSample(TestChart& tc, bool highIds);
