#pragma once
// qlntool export FILE OUT --as delimited|fixed|tab|wmf: what Copy To writes,
// for every box of the chart (wmf: the whole chart as it is drawn).
int QLT_Export(int argc, char** argv);
