/*
 * Copies the chart's notes into a ChartImage and makes notes from one. The ring functions work on
 * one current ring, so building or freeing another ring means detaching the chart's, working on
 * the other and attaching the chart's again. A newly built ring stays apart until
 * CHF_InstallNoteRing puts it in place.
 */
#include "files/chartnotes.h"

#include <cstring>
#include <string>

#include "files/chartblocks.h"
#include "files/notering.h"
#include "platform/memory.h"
#include "resources/ids.h"
#include "store/heap.h"

int CHF_NotesToImage(ObjRef doc, ChartImage* img)
{
    img->notes.clear();
    int i = 0;
    // Stops after 65535 notes, so the walk ends even if the links never lead to null.
    for (ObjRef n = NRING_First(); n && i < 65535; n = NRING_Next(n), ++i) {
        NoteEntry e;
        const BYTE* p = HEAP_Lock(n);
        if (!p)
            return IDS_ERR_MEMORY;
        std::memcpy(e.rec.data(), p, NOTE_RECORD_SIZE);
        HEAP_Unlock(n);
        std::string text = NRING_CurrentText(n);
        e.text.assign(text.begin(), text.end());
        // The length of the text just taken, which can differ from the one in the record while the
        // note is open.
        LE_PutWord(e.rec.data() + NR_LENGTH, (WORD)e.text.size());
        // Handles and ring links name nothing outside this run: written as 0.
        LE_PutWord(e.rec.data() + NR_WINDOW, 0);
        LE_PutWord(e.rec.data() + NR_TEXT, 0);
        std::memset(e.rec.data() + NR_NEXT, 0, 8);
        img->notes.push_back(std::move(e));
    }
    return 0;
}

int CHF_NotesFromImage(const ChartImage& img, ObjRef* ring)
{
    *ring = NULL_REF;
    ObjRef saved = NRING_Detach();
    for (const NoteEntry& e : img.notes) {
        // A note comes in closed, with no window and a text block of its own.
        ObjRef n = NULL_REF;
        std::string text(e.text.begin(), e.text.end());
        if (NRING_Make(LE_Dword(e.rec.data() + NR_KEY), LE_Dword(e.rec.data() + NR_OWNERID), text, &n)) {
            // The current ring is the partly built one here, so this frees the new notes and not
            // the chart's, which are in saved.
            NRING_FreeAll();
            NRING_Attach(saved);
            return IDS_ERR_MEMORY;
        }
        // What lies between the key and the owner stays as stored.
        if (BYTE* p = HEAP_Lock(n)) {
            std::memcpy(p + NR_KEY + 4, e.rec.data() + NR_KEY + 4, NR_OWNERID - (NR_KEY + 4));
            HEAP_Unlock(n);
        }
        NRING_Append(n);
    }
    *ring = NRING_Detach();
    NRING_Attach(saved);
    return 0;
}

void CHF_FreeNoteRing(ObjRef ring)
{
    if (!ring)
        return;
    ObjRef saved = NRING_Detach();
    NRING_Attach(ring);
    NRING_FreeAll();
    NRING_Attach(saved);
}

void CHF_InstallNoteRing(ObjRef ring)
{
    NRING_FreeAll();
    // Follows the freeing, which would otherwise take the new ring.
    NRING_Attach(ring);
}
