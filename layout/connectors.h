#pragma once
// Connector lines of a work group: the manager's branch line, the bar lines
// chained from it and each child's stem line, in coordinates relative to the
// manager's top-left. Lines are hidden, never deleted, when a form has no use
// for them; bar lines beyond what a form needs are deleted.
#include "store/objref.h"

// Rebuilds the connector lines of a manager by its arrangement; 0 or 3021
// (a line could not be created; the lines that exist stay).
int LAY_RebuildConnectors(ObjRef doc, ObjRef manager);
// Hides a box's stem and branch lines and deletes its bar lines.
void LAY_HideConnectors(ObjRef doc, ObjRef box);
// Deletes every bar line chained after `line` and clears its link.
void LAY_DeleteBarChain(ObjRef doc, ObjRef line);
// Creates the manager's branch line when it has none; 0 or 3021.
int LAY_EnsureBranchLine(ObjRef doc, ObjRef manager);
