#pragma once
// Automatic box sizing: chart-wide width and height rules over the boxes'
// measured text, manual sizes, and the ways back when a change cannot stand.
#include <vector>
#include "platform/types.h"
#include "store/objref.h"

// sizingRules word: low byte the width rule and Increase Manager Widths, high
// byte the height rule and Increase Manager Heights.
enum : int {
    RULE_EQUAL_CHART = 0,       // "Equal Throughout Chart"
    RULE_EQUAL_LEVELS = 1,      // "Equal Within Levels"
    RULE_EQUAL_COWORKERS = 2,   // "Equal Among Co-Workers"
    RULE_FIT_TEXT = 3,          // "Fit To Text"
};
constexpr WORD SIZE_RULE_MASK = 0x7F;
constexpr WORD SIZE_INCREASE_WIDTHS = 0x0080;
constexpr WORD SIZE_INCREASE_HEIGHTS = 0x8000;
constexpr WORD SIZE_DEFAULT_RULES = 0x8181;
constexpr int SIZE_TEXT_MARGIN = 80;
constexpr int SIZE_MIN_MANUAL = 32;
constexpr int SIZE_MAX_MANUAL = 3200;

inline int SIZE_WidthRule(WORD rules) { return rules & SIZE_RULE_MASK; }
inline int SIZE_HeightRule(WORD rules) { return (rules >> 8) & SIZE_RULE_MASK; }
inline WORD SIZE_MakeRules(int widthRule, bool increaseWidths, int heightRule, bool increaseHeights)
{
    return (WORD)((widthRule & SIZE_RULE_MASK) | (increaseWidths ? SIZE_INCREASE_WIDTHS : 0) |
                  ((heightRule & SIZE_RULE_MASK) << 8) | (increaseHeights ? SIZE_INCREASE_HEIGHTS : 0));
}

// Measures the box's field text into textHeightAbove/Inside/Below and
// textWidth (relayout upward from the manager when the text above changed,
// from the box when the text below changed). 0, or 3041 from the relayout.
int SIZE_MeasureBox(ObjRef doc, ObjRef box);
// Measures every box of the chart (Automatic Redraw).
void SIZE_MeasureAll(ObjRef doc);

// A width or height of 0 leaves that dimension; addMargin adds 80 to the
// others. Only a dimension with autoWidth / autoHeight changes; when one did,
// relayout upward from the box (its overflow goes to the open scope). True
// when the size changed.
bool SIZE_SetBoxSize(ObjRef doc, ObjRef box, int width, int height, bool addMargin);
// The list-member pass, then the rule passes from the top box.
void SIZE_ApplyRules(ObjRef doc, ObjRef topBox);

// Step of the chart update pass: applies the rules to the chart. `flags` is
// reserved (0). Returns 0 or a message number.
int SIZE_RunSizing(ObjRef doc, int flags);

// ---- Changes and their ways back ----
// Runs the update pass after a change of the sizing rules; when it fails
// (returns a message), the previous rules word is restored, the pass runs
// again, and 3041 is returned. `updatePass` is the chart update pass.
using SIZE_UpdatePass = int (*)(ObjRef doc);
int SIZE_ChangeRules(ObjRef doc, WORD newRules, SIZE_UpdatePass updatePass);

// Manual size check: 0, or 3002 (inches) / 3001 (centimetres) outside 32..3200.
int SIZE_CheckManual(int value, int metric);

// Box Size dialog result for one dimension.
enum : int {
    SIZE_KEEP = 0,        // left as it is (values differed and none was typed)
    SIZE_AUTOMATIC = 1,   // set the auto flag
    SIZE_MANUAL = 2,      // clear the auto flag and take the value
};
struct SIZE_BoxSizeChange {
    int widthMode = SIZE_KEEP;
    int width = 0;
    int heightMode = SIZE_KEEP;
    int height = 0;
};
// Applies the Box Size choice to the boxes and relayouts each upward; the
// caller then runs the update pass. 0, 3001/3002 for a bad manual value
// (nothing changed), or 3041 from a relayout.
int SIZE_ApplyBoxSize(ObjRef doc, const std::vector<ObjRef>& boxes, const SIZE_BoxSizeChange& c);

// Sizes and auto flags of boxes, kept so that a Box Size change can be put
// back (the undo journal's entry keeps one).
struct SIZE_SavedBox {
    ObjRef box = 0;
    RECT bounds;
    WORD autoFlags = 0;
};
std::vector<SIZE_SavedBox> SIZE_SaveBoxSizes(const std::vector<ObjRef>& boxes);
// Puts the saved sizes and flags back and relayouts each box upward; 0 or 3041.
int SIZE_RestoreBoxSizes(ObjRef doc, const std::vector<SIZE_SavedBox>& saved);
