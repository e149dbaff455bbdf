#pragma once
// qlntool print: a chart printed to a PDF file by the editor's printing code
// on the PDF printer.

// argv as main's; 0 on success.
int QLT_Print(int argc, char** argv);
