// The points of a line, one call per pixel, as the line drawing sets them.
#include "platform/gdi.h"
#include "platform/linewalk.h"

void LineDDA(int x1, int y1, int x2, int y2, LINEDDAPROC proc, void* data)
{
    if (proc)
        PLT_WalkLine(x1, y1, x2, y2, [&](int x, int y) { proc(x, y, data); });
}
