#pragma once
// References to blocks in the object heap: the heap segment's handle in the
// low word and the block's offset in it in the high word; both zero is none.
//
// Records (chart objects, the document, notes, font entries) are named by
// ObjRef, memory blocks (field text and layout, label text, points, field
// lists, picture names) by BlockRef, so that one cannot be passed for the
// other. Both are 32 bits, compare, sort and hash, test true when not null,
// and take NULL_REF (or 0) for none; their stored form is bits().
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include "platform/types.h"

// Debug builds check every record access (QLN_CHECKED_REFS); release builds
// do not, and keep their speed.
#ifndef QLN_CHECKED_REFS
#ifdef NDEBUG
#define QLN_CHECKED_REFS 0
#else
#define QLN_CHECKED_REFS 1
#endif
#endif

enum : int { REF_RECORD = 0, REF_BLOCK = 1 };

template <int Kind>
class HeapRef {
public:
    static constexpr int kind = Kind;
    constexpr HeapRef() = default;
    constexpr HeapRef(std::nullptr_t) {}
    // A reference from its stored 32 bits (a record field, a member list).
    constexpr explicit HeapRef(uint32_t bits) : bits_(bits) {}
    constexpr uint32_t bits() const { return bits_; }
    constexpr explicit operator bool() const { return bits_ != 0; }
    friend constexpr bool operator==(HeapRef, HeapRef) = default;
    friend constexpr auto operator<=>(HeapRef, HeapRef) = default;

private:
    uint32_t bits_ = 0;
};

using ObjRef = HeapRef<REF_RECORD>;
using BlockRef = HeapRef<REF_BLOCK>;

// The null reference of either kind.
struct NullRef {
    template <int Kind>
    constexpr operator HeapRef<Kind>() const { return HeapRef<Kind>(); }
};
inline constexpr NullRef NULL_REF{};

template <int Kind>
struct std::hash<HeapRef<Kind>> {
    size_t operator()(HeapRef<Kind> r) const noexcept { return std::hash<uint32_t>()(r.bits()); }
};

template <int Kind>
constexpr HGLOBAL REF_Segment(HeapRef<Kind> r) { return (HGLOBAL)(r.bits() & 0xFFFF); }
template <int Kind>
constexpr WORD REF_Offset(HeapRef<Kind> r) { return (WORD)(r.bits() >> 16); }
template <class Ref = ObjRef>
constexpr Ref REF_Make(HGLOBAL seg, WORD offset) { return Ref((uint32_t)seg | ((uint32_t)offset << 16)); }

// A reference that the checks of a debug build found wrong: a stale one, one
// of the wrong kind or size. The default handler reports it on stderr and
// aborts; tests put their own in place. Returns the handler it replaces.
using REF_FaultHandler = void (*)(const char* what, uint32_t bits);
REF_FaultHandler REF_SetFaultHandler(REF_FaultHandler handler);
void REF_Fault(const char* what, uint32_t bits);
