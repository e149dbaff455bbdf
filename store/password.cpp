/*
 * Makes and checks the nine stored bytes of a document's password. PW_Make draws a salt, and
 * PW_MakeSalted turns it and the first 8 characters into the stored form. PW_Matches reads the
 * salt back, rebuilds that form from the typed text and compares all nine bytes. Stored bytes
 * without the 0xFF mark are decoded as the legacy form instead.
 */
#include "store/password.h"

#include <random>
#include "store/records.h"
#include "store/sha256.h"

namespace {

constexpr int kHashBytes = PW_STORED_SIZE - 3;

std::string firstChars(const std::string& s)
{
    return s.size() > (size_t)PW_MAX_CHARS ? s.substr(0, PW_MAX_CHARS) : s;
}

std::string legacyPlain(const PW_Stored& stored)
{
    std::string plain;
    // Since i counts from 0, the code adds i + 1: stored bytes 64, 64 give 65, 66, which is "AB".
    for (int i = 0; i < PW_MAX_CHARS && stored[(size_t)i]; ++i)
        plain += (char)(BYTE)(stored[(size_t)i] + i + 1);
    return plain;
}

SHA256_Digest iteratedHash(const BYTE salt[2], const std::string& password)
{
    SHA256_State s;
    SHA256_Begin(&s);
    SHA256_Add(&s, salt, 2);
    SHA256_Add(&s, password.data(), password.size());
    SHA256_Digest h = SHA256_End(&s);
    // Starts at 1 because the hash above is the first round. Changing the count or the order of
    // the parts would stop stored passwords from matching.
    for (int i = 1; i < PW_ITERATIONS; ++i) {
        SHA256_Begin(&s);
        SHA256_Add(&s, h.data(), h.size());
        SHA256_Add(&s, salt, 2);
        SHA256_Add(&s, password.data(), password.size());
        h = SHA256_End(&s);
    }
    return h;
}

}  // namespace

PW_Stored PW_MakeSalted(const std::string& password, WORD salt)
{
    PW_Stored out{};
    std::string plain = firstChars(password);
    if (plain.empty())
        return out;
    out[0] = PW_HASHED_MARK;
    out[1] = (BYTE)(salt & 0xFF);
    out[2] = (BYTE)(salt >> 8);
    SHA256_Digest h = iteratedHash(&out[1], plain);
    for (int i = 0; i < kHashBytes; ++i)
        out[(size_t)(3 + i)] = h[(size_t)i];
    return out;
}

PW_Stored PW_Make(const std::string& password)
{
    std::random_device random;
    return PW_MakeSalted(password, (WORD)(random() & 0xFFFF));
}

bool PW_IsEmpty(const PW_Stored& stored) { return stored[0] == 0; }
bool PW_IsHashed(const PW_Stored& stored) { return stored[0] == PW_HASHED_MARK; }

bool PW_Matches(const PW_Stored& stored, const std::string& typed)
{
    if (PW_IsEmpty(stored))
        return typed.empty();
    if (!PW_IsHashed(stored))
        return legacyPlain(stored) == typed;
    // Longer text must fail here, as PW_MakeSalted would cut it to 8 characters and could match.
    if (typed.empty() || typed.size() > (size_t)PW_MAX_CHARS)
        return false;
    WORD salt = (WORD)(stored[1] | stored[2] << 8);
    return PW_MakeSalted(typed, salt) == stored;
}

PW_Stored PW_OfDocument(ObjRef doc)
{
    PW_Stored out{};
    for (int i = 0; i < PW_STORED_SIZE; ++i)
        out[(size_t)i] = (BYTE)DOC_Get(doc, DF_password, i);
    return out;
}

void PW_SetDocument(ObjRef doc, const PW_Stored& stored)
{
    for (int i = 0; i < PW_STORED_SIZE; ++i)
        DOC_Set(doc, DF_password, stored[(size_t)i], i);
}
