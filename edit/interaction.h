#pragma once
// The program-wide editing state of the one chart window: the tools, the
// gesture that owns the mouse, the current box, the add-box icons and the
// multiple add. One thread, one chart window: one record.
#include "platform/gdi.h"
#include "store/objref.h"

// CurrentTool and PreviousTool.
enum : int { TOOL_NONE = 0, TOOL_LABEL = 1, TOOL_POINTER = 2, TOOL_LINE = 3, TOOL_FRAME = 4, TOOL_COUNT = 5 };

// DragMode: which gesture owns the captured mouse (8 is not used).
enum : int {
    DRAG_IDLE = 0,
    DRAG_BAND = 1,
    DRAG_MOVESELECTION = 2,
    DRAG_RESIZE = 3,
    DRAG_LINEDRAW = 4,
    DRAG_VERTEXDRAG = 5,
    DRAG_ATTACHEDENDDRAG = 6,
    DRAG_LABELPLACE = 7,
    DRAG_FREEENDDRAG = 9,
    DRAG_MODE_COUNT = 10,
};

// AddBoxIcon: the six places of a new box against the current box; the
// numbers are the tree's insert ways.
enum : int {
    ICON_LEFTPEER = 0,
    ICON_RIGHTPEER = 1,
    ICON_NEWMANAGER = 2,
    ICON_MIDDLEMANAGER = 3,
    ICON_SUBORDINATE = 4,
    ICON_ASSISTANT = 5,
    ICON_NONE = 6,
    ICON_COUNT = 6,
};

// MultiAddState.
enum : int { MULTI_OFF = 0, MULTI_COUNTING = 1, MULTI_CANCELLED = 2 };

// Timers of the chart window.
enum : UINT { TIMER_AUTOSCROLL = 1, TIMER_PENDINGMOVE = 2, TIMER_HOVER = 3 };
constexpr UINT AUTOSCROLL_MS = 80;
constexpr UINT PENDINGMOVE_MS = 300;
constexpr UINT HOVER_MS = 100;

// The Line tool's line while it is drawn (chart units).
constexpr int LINE_MAX_POINTS = 65;   // 64 segments
struct LineDrawing {
    POINT points[LINE_MAX_POINTS] = {};
    int count = 0;
    ObjRef start = NULL_REF;      // the object the line starts on
    int startSegment = 0;         // its segment when it is a line
    bool constrain = false;       // Shift at the last click
    bool ready = true;            // the next press starts a new line
    POINT rubber{};               // far end of the rubber segment
};

// The Pointer's move of the selection: the outline, its first top-left,
// whether the drag is still pending, and the press that began it.
struct SelectionMove {
    RECT outline{};
    POINT startCorner{};
    bool pending = false;
    bool degenerate = false;      // drawn as one line (zero width or height)
    POINT press{};
    bool pressShift = false;
};

// Resizing shaped objects by a handle.
struct ShapeResize {
    RECT start{};                 // the object's or group's rectangle
    RECT outline{};
    SIZE minimum{};
    bool single = true;
    int handle = 0;               // 1..8
};

// Dragging a vertex of an attached line.
struct VertexMove {
    ObjRef line = NULL_REF;
    int vertex = 0;               // 1-based
    POINT point{};                // where the vertex goes
    int segment = 0;              // an attached end on a line: its segment
    bool marked = false;          // the end mark is drawn
};

struct InteractionState {
    int currentTool = TOOL_NONE;
    int previousTool = TOOL_POINTER;
    int dragMode = DRAG_IDLE;
    bool captured = false;        // the chart window holds the mouse for a gesture
    HDC captureDC = 0;            // held through a captured outline gesture
    HWND captureWnd = 0;          // the window captureDC belongs to
    bool autoscrollRunning = false;
    ObjRef currentBox = NULL_REF;
    ObjRef hitObject = NULL_REF;
    int hitSegment = 0;           // 1-based; 0 when the hit object is no line
    bool justSelected = false;
    bool activationClick = false;
    bool pasteMode = false;
    bool moveBoxesMode = false;

    // Add-box icons (pixels of the chart window; an empty rectangle: not offered).
    bool iconsShown = false;
    bool iconsActive = false;
    bool iconsSuppressed = false;  // while erased icons are repainted
    int pressedIcon = ICON_NONE;
    ObjRef iconBox = NULL_REF;     // the last box icons were shown for
    RECT iconRects[ICON_COUNT] = {};
    RECT iconZone = {};

    // Multiple add.
    int multiAddState = MULTI_OFF;
    int multiCount = 0;
    int countedIcon = ICON_NONE;

    // Gestures.
    RECT drawingArea = {};
    RECT trackRect = {};          // the rubber band or outline in chart units
    POINT anchor = {};            // the fixed corner of the rubber band
    POINT lastPoint = {-1000, -1000};   // chart units
    POINT lastPixel = {};
    int stickyEdges = 0;          // bits of AREA_STICKY_* holding a moved rectangle
    POINT stickPoint = {};        // where the pointer was when the rectangle met the edge
    SIZE handleHalfSize = {};     // measured once
    bool feedbackShown = false;   // the selection marks are on the window

    // The manual drawing gestures.
    LineDrawing line;
    SelectionMove move;
    ShapeResize resize;
    VertexMove vertex;
    // Moving boxes onto another box: the box whose icons were last shown.
    ObjRef hoverBox = NULL_REF;
};

InteractionState& EDIT_State();
// The chart window is going: gestures end (capture, timers, context) and the
// chart's references are dropped; the tools and the handle size stay.
void EDIT_ChartClosing(HWND chartWnd);
// The chart of the window and whether it is protected.
ObjRef EDIT_Doc(HWND chartWnd);
bool EDIT_Protected(HWND chartWnd);
// Whether the object is a box of the chart (a live record of kind 0x81).
bool EDIT_IsBox(ObjRef obj);
// The main window (the chart window's parent).
HWND EDIT_MainWindow(HWND chartWnd);
// Key-down, key-up and character messages (plain and system).
bool EDIT_IsKeyMessage(UINT msg);
// The mouse is released for a message box or dialog inside a gesture; the
// gesture's state stays.
void EDIT_ReleaseForModal();
