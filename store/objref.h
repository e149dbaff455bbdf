#pragma once
// References to objects in the object heap.
#include <cstdint>
#include "platform/types.h"

// Low word: the heap segment's memory handle; high word: the block's offset in it.
using ObjRef = uint32_t;
constexpr ObjRef NULL_REF = 0;

constexpr HGLOBAL REF_Segment(ObjRef r) { return (HGLOBAL)(r & 0xFFFF); }
constexpr WORD REF_Offset(ObjRef r) { return (WORD)(r >> 16); }
constexpr ObjRef REF_Make(HGLOBAL seg, WORD offset) { return (ObjRef)seg | ((ObjRef)offset << 16); }
