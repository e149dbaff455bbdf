#pragma once
// What the status bar's standard display says: the instruction of an active
// mode, the page of the current box, the counts of levels, boxes and
// selected boxes, and the progress texts of long operations.
#include <string>
#include "platform/types.h"
#include "store/objref.h"

// The instruction of context-help mode, line drawing, paste mode or move
// mode (in that order of precedence); empty when no mode is active.
int STAT_InstructionId();

// The page holding the box's top-left corner: pages of the usable size laid
// edge to edge from the chart's origin, counted down each column (as many
// pages as reach the bottom of the chart's contents), column after column.
// 0 when there is no box or no page within 32767 holds it.
int STAT_PageOf(ObjRef doc, ObjRef box);
// "Page N" for the current box, empty when it has none.
std::string STAT_PageText(HWND chartWnd);

// Levels, boxes and selected boxes of the chart window.
struct STAT_Counts {
    int levels = 0;
    int boxes = 0;
    int selected = 0;
};
STAT_Counts STAT_CountsOf(HWND chartWnd);
// "3 levels/12 boxes/2 selected"; the selected part only when boxes are selected.
std::string STAT_CountsText(const STAT_Counts& c);

// The progress text: prefix, done · 100 / total and "% complete"; empty when
// nothing is to be shown (total 0, or total of 20 or more and done neither a
// multiple of 5 nor total).
std::string STAT_ProgressText(const std::string& prefix, long done, long total);

// The current working folder.
std::string STAT_CurrentFolder();
