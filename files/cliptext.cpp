/*
 * Walks the chart from the top box, managers first, and writes one outline record for each
 * selected box, indented by the selected managers above it.
 */
#include "files/cliptext.h"

#include <unordered_map>

#include "files/outline.h"
#include "store/fields.h"
#include "store/records.h"
#include "store/selection.h"
#include "store/tree.h"

std::string CLIP_SelectionText(ObjRef doc)
{
    std::string text;
    if (!doc)
        return text;
    const int fieldCount = FLD_Count(doc);
    // Selected managers above each box walked so far.
    std::unordered_map<ObjRef, int> above;
    TreeWalk walk;
    TREE_WalkBegin(&walk, doc, DOC_Ref(doc, DF_topBox), WALK_PRE);
    ObjRef manager = NULL_REF;
    for (ObjRef box; (box = TREE_WalkNext(&walk, &manager));) {
        int count = 0;
        if (manager) {
            auto it = above.find(manager);
            count = (it == above.end() ? 0 : it->second) + (SEL_IsSelected(manager) ? 1 : 0);
        }
        // Stored for unselected boxes too, so the count passes through them: with A and C selected
        // and B between them not, C still counts 1.
        above[box] = count;
        if (!SEL_IsSelected(box))
            continue;
        OUTL_WriteReport dropped;   // line breaks become blanks; nothing to tell
        text += OUTL_BoxRecord(box, count + 1, fieldCount, &dropped);
        text += '\n';
    }
    return text;
}
