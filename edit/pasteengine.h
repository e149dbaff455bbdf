#pragma once
// The paste engine of box placement: the boxes of an object block ("QLN
// Objects", from the clipboard or the private block of a move) rebuilt as
// new boxes and their top boxes linked at an add-box icon of a target box.
#include "files/clipstream.h"
#include "platform/types.h"
#include "store/objref.h"

struct PASTE_Result {
    CLIP_RefMap made;            // the boxes made, by their ids in the block
    bool fieldsDiffer = false;   // the block's field list is not the chart's
};

// Steps up to the layout: the block's boxes made (a move keeps their ids),
// the top boxes of the block (named by no other box of it as a child or a
// following co-worker) linked at icon k of x in block order, no longer
// assistants unless the icon makes them so (RightPeer puts each after the
// one before; a move also enters work-group frames as adding does); every
// new box measured and its group laid out; the new boxes selected. 0, or
// 3021 (nothing made), or 3009 (the block holds no box, or boxes whose links
// make no tree: nothing made).
int PASTE_Build(HWND chartWnd, const CLIP_Stream& block, ObjRef x, int icon, bool fromMove, PASTE_Result* out);
// The rest: for a paste the undo entry "&Undo Paste", the whole chart laid
// out (its failure shows "Unable to complete operation. Resulting chart
// would exceed maximum chart size." and undoes at once), the first new box
// current and in view, the change level 1 (2 when the fields differed).
// Answers the pass's result.
int PASTE_Finish(HWND chartWnd, const PASTE_Result& r, bool fromMove);
