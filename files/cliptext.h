#pragma once
// The plain text form of copied boxes, for programs that paste text: the
// selected boxes as outline records (files/outline.h), in outline order, each
// indented one tab per selected manager above it, one line each.
#include <string>
#include "store/objref.h"

// Empty when no box is selected.
std::string CLIP_SelectionText(ObjRef doc);
