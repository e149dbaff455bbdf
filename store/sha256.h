#pragma once
// SHA-256 of a byte string.
#include <array>
#include <cstddef>
#include "platform/types.h"

using SHA256_Digest = std::array<BYTE, 32>;

struct SHA256_State {
    DWORD h[8];
    BYTE block[64];
    size_t used = 0;        // bytes waiting in block
    unsigned long long total = 0;   // bytes hashed so far
};

void SHA256_Begin(SHA256_State* s);
void SHA256_Add(SHA256_State* s, const void* data, size_t count);
SHA256_Digest SHA256_End(SHA256_State* s);
// The digest of one string.
SHA256_Digest SHA256_Of(const void* data, size_t count);
