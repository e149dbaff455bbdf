#pragma once
// The clipboard: registered formats. The data transfer itself comes later.
#include <string>
#include "platform/types.h"

constexpr UINT CF_FIRST_REGISTERED = 0xC000;
constexpr UINT CF_LAST_REGISTERED = 0xFFFF;

// The number of a format registered by name: the same name (compared without
// regard to case) always gives the same number; new names get 0xC000, 0xC001...
// 0 for an empty name or when every number is taken.
UINT RegisterClipboardFormat(const std::string& name);
// The name a registered format was first given; empty for any other number.
std::string GetClipboardFormatName(UINT format);
