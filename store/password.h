#pragma once
// The chart's protection password in its 9 stored bytes.
//
// Written form: byte 0 is 0xFF, bytes 1 and 2 a random salt, bytes 3 to 8 the
// first six bytes of an iterated SHA-256 over the salt and the password's
// Windows-1252 bytes; an empty password is nine zero bytes.
// Older charts hold the legacy form, which is still read: up to 8 characters,
// the character at 1-based position i stored as its code minus i (modulo
// 256), up to the first zero byte. A legacy first byte is never 0xFF.
#include <array>
#include <string>
#include "platform/types.h"
#include "store/objref.h"

constexpr int PW_STORED_SIZE = 9;
constexpr int PW_MAX_CHARS = 8;
constexpr BYTE PW_HASHED_MARK = 0xFF;
constexpr int PW_ITERATIONS = 20000;

using PW_Stored = std::array<BYTE, PW_STORED_SIZE>;

// The written form of a password (its first 8 characters) with a fresh
// random salt; all zeros for an empty password.
PW_Stored PW_Make(const std::string& password);
// The same with a given salt (tests).
PW_Stored PW_MakeSalted(const std::string& password, WORD salt);
// No password: the first byte is zero (both forms).
bool PW_IsEmpty(const PW_Stored& stored);
bool PW_IsHashed(const PW_Stored& stored);
// Whether the typed text is the stored password (exact, case counts).
bool PW_Matches(const PW_Stored& stored, const std::string& typed);

// The document's password bytes.
PW_Stored PW_OfDocument(ObjRef doc);
void PW_SetDocument(ObjRef doc, const PW_Stored& stored);
