/*
 * Turns a chart in memory into text, one line for the chart and then one for each object the
 * document's walk yields. QLT_DumpChart picks a line builder by the object's kind, and the
 * builders read the object's fields and go through a small printf helper. Objects refer to each
 * other by id, with 0 for none. Texts from the chart are quoted and appended outside the helper,
 * whose buffer is limited. Blocks behind an object are locked just while they are copied, and
 * counts stored in a record are held to the size of the block they describe.
 */
#include "tools/qlntool/dump.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/memory.h"
#include "store/fields.h"
#include "store/heap.h"
#include "store/objects.h"
#include "store/tree.h"

namespace {

// Declared apart from the definition to carry the attribute, which lets the compiler check the
// arguments against the format.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...)
{
    // Longer results are cut to 511 characters. Texts of open length, such as values, names and
    // member lists, are therefore added with + by the callers.
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

// A null reference gives 0, so a top box prints manager=0.
DWORD idOf(ObjRef r) { return r ? (DWORD)OBJ_Get(r, OF_objectId) : 0; }

std::string rect(const RECT& r) { return format("%d,%d,%d,%d", r.left, r.top, r.right, r.bottom); }

std::string boxLine(ObjRef doc, ObjRef box)
{
    ObjRef manager = TREE_ManagerOf(box);
    POINT rel = OBJ_Point(box, OF_relOffset);
    std::string s = format("box id=%u level=%ld manager=%u assistant=%d style=%ld rel=%d,%d bounds=%s branch=%ld,%ld,%ld values=",
                           idOf(box), OBJ_Get(box, OF_level), idOf(manager), TREE_IsAssistant(box) ? 1 : 0,
                           (long)(OBJ_Style(box) & SF_ARRANGEMENT), rel.x, rel.y, rect(OBJ_Bounds(box)).c_str(),
                           OBJ_Get(box, OF_branchLeft), OBJ_Get(box, OF_branchRight), OBJ_Get(box, OF_branchBottom));
    std::vector<std::string> values = FLD_Values(box);
    for (size_t i = 0; i < values.size(); ++i)
        s += (i > 0 ? "," : "") + QLT_Quote(values[i]);
    return s;
}

// Points of a line in chart coordinates: the first, the inner ones, the last.
std::vector<POINT> linePoints(ObjRef line)
{
    std::vector<POINT> pts{OBJ_Point(line, OF_placePoint)};
    long n = OBJ_Get(line, OF_pointCount);
    BlockRef more = OBJ_Block(line, OF_morePoints);
    // With up to two points the last one is in the record itself. With more, all points after the
    // first are in the block, the last included: a count of 4 means three entries.
    if (n > 2 && more) {
        long have = HEAP_Size(more) / 5;
        const BYTE* p = HEAP_Lock(more);
        // A count larger than the block holds stops at the block's end. If the lock fails, the
        // first point remains, so the list is not empty and callers may use front and back.
        for (long i = 0; p && i < n - 1 && i < have; ++i) {
            const BYTE* e = p + 5 * i;
            // Each entry is five bytes, of which the first four are x and y, low byte first. The
            // cast brings back the sign: F6 FF is 65526 and becomes -10.
            pts.push_back(POINT{(int16_t)(e[0] | (e[1] << 8)), (int16_t)(e[2] | (e[3] << 8))});
        }
        HEAP_Unlock(more);
    } else {
        pts.push_back(OBJ_Point(line, OF_endPoint));
    }
    return pts;
}

std::string lineLine(ObjRef line)
{
    int kind = OBJ_Kind(line);
    ObjRef owner = NULL_REF;
    // A stem line is attached to its box at the end, the branch and bar lines at the start. Other
    // kinds print owner=0.
    if (kind == KIND_STEMLINE)
        owner = OBJ_Ref(line, OF_endAttach);
    else if (kind == KIND_BRANCHLINE || kind == KIND_BARLINE)
        owner = OBJ_Ref(line, OF_startAttach);
    if (owner && OBJ_Kind(owner) != KIND_BOX)
        owner = NULL_REF;
    std::vector<POINT> pts = linePoints(line);
    std::string s = format("line id=%u kind=0x%02X owner=%u points=", idOf(line), kind, idOf(owner));
    for (size_t i = 0; i < pts.size(); ++i)
        s += format("%s%d,%d", i ? " " : "", pts[i].x, pts[i].y);
    // Hidden means that the first and last points coincide; the points between are not looked at.
    bool hidden = pts.back().x == pts.front().x && pts.back().y == pts.front().y;
    return s + format(" hidden=%d", hidden ? 1 : 0);
}

std::string labelLine(ObjRef label)
{
    std::string text;
    BlockRef t = OBJ_Block(label, OF_textRef);
    long n = OBJ_Get(label, OF_textLength);
    if (t && n > 0) {
        if (const char* p = (const char*)HEAP_Lock(t)) {
            // Stops at the stored length, the block's size or the first zero, whichever comes
            // first.
            text.assign(p, strnlen(p, (size_t)std::min<long>(n, HEAP_Size(t))));
            HEAP_Unlock(t);
        }
    }
    return format("label id=%u bounds=%s text=", idOf(label), rect(OBJ_Bounds(label)).c_str()) + QLT_Quote(text);
}

std::string frameLine(ObjRef frame)
{
    // For a frame this field is no text but two halves of one word: the handle of the member list
    // below, the member count above. 0x00030042 means handle 0x42 with 3 members.
    DWORD word = (DWORD)OBJ_Get(frame, OF_textRef);
    HGLOBAL h = (HGLOBAL)(word & 0xFFFF);
    std::string members;
    if (h) {
        // Each member is a four-byte reference, so the block's size limits how many can be read.
        size_t count = std::min<size_t>(word >> 16, GlobalSize(h) / 4);
        const BYTE* p = GlobalLock(h);
        for (size_t i = 0; p && i < count; ++i) {
            ObjRef r;
            // Copied byte by byte, so the list need not be aligned for an ObjRef.
            std::memcpy(&r, p + 4 * i, 4);
            members += format("%s%u", i ? "," : "", idOf(r));
        }
        GlobalUnlock(h);
    }
    return format("frame id=%u kind=0x%02X bounds=%s members=", idOf(frame), OBJ_Kind(frame),
                  rect(OBJ_Bounds(frame)).c_str()) + members;
}

} // namespace

std::string QLT_Quote(const std::string& value)
{
    std::string s = "\"";
    for (char c : value) {
        if (c == '"')
            s += '\\';
        s += c;
    }
    return s + "\"";
}

std::string QLT_DumpChart(ObjRef doc)
{
    std::string fields;
    // Fields are numbered from 1.
    for (int i = 1; i <= FLD_Count(doc); ++i)
        fields += (i > 1 ? "," : "") + QLT_Quote(FLD_Name(doc, i));
    std::string out = format("chart boxes=%ld objects=%ld fields=", DOC_Get(doc, DF_boxCount), DOC_Get(doc, DF_objectCount)) +
                      fields +
                      format(" page=%ld,%ld margins=%ld,%ld,%ld,%ld landscape=%d alignment=%ld sizing=0x%04lX\n",
                             DOC_Get(doc, DF_pageWidth), DOC_Get(doc, DF_pageHeight), DOC_Get(doc, DF_marginLeft),
                             DOC_Get(doc, DF_marginTop), DOC_Get(doc, DF_marginRight), DOC_Get(doc, DF_marginBottom),
                             DOC_Get(doc, DF_landscape) ? 1 : 0, DOC_Get(doc, DF_chartAlignment),
                             DOC_Get(doc, DF_sizingRules));
    DOC_ForEachObject(doc, [&](ObjRef o) {
        int kind = OBJ_Kind(o);
        switch (kind) {
        case KIND_BOX:
            out += boxLine(doc, o);
            break;
        case KIND_LABEL:
            out += labelLine(o);
            break;
        case KIND_FRAME:
        case KIND_GROUPFRAME:
            out += frameLine(o);
            break;
        case KIND_PICTURE:
            out += format("picture id=%u bounds=%s", idOf(o), rect(OBJ_Bounds(o)).c_str());
            break;
        // Whatever has no case of its own is printed as a line, so a new kind that is not a line
        // needs a case above.
        default:
            out += lineLine(o);
            break;
        }
        out += "\n";
        return true;
    });
    return out;
}
