/*
 * Decodes a frame's packed member word into a vector of references, reading the array in place
 * without taking a lock.
 */
#include "store/framemembers.h"

#include "platform/memory.h"
#include "store/records.h"

std::vector<ObjRef> OBJ_FrameMembers(ObjRef frame)
{
    std::vector<ObjRef> v;
    DWORD word = (DWORD)OBJ_Get(frame, OF_textRef);
    HGLOBAL h = LOWORD(word);
    WORD count = HIWORD(word);
    const BYTE* p = h ? MEM_Address(h) : nullptr;
    if (!p)
        return v;
    DWORD size = GlobalSize(h);
    // The block's real size also bounds the loop: a count of 5 over 16 bytes yields 4 members.
    for (DWORD i = 0; i < count && (i + 1) * 4 <= size; ++i) {
        const BYTE* e = p + i * 4;
        v.push_back(ObjRef((uint32_t)e[0] | ((uint32_t)e[1] << 8) | ((uint32_t)e[2] << 16) |
                           ((uint32_t)e[3] << 24)));
    }
    return v;
}
