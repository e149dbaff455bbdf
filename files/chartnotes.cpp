#include "files/chartnotes.h"

#include <cstring>
#include <string>

#include "files/chartblocks.h"
#include "files/notering.h"
#include "platform/memory.h"
#include "store/heap.h"

int CHF_NotesToImage(ObjRef doc, ChartImage* img)
{
    img->notes.clear();
    int i = 0;
    for (ObjRef n = NRING_First(); n && i < 65535; n = NRING_Next(n), ++i) {
        NoteEntry e;
        const BYTE* p = HEAP_Lock(n);
        if (!p)
            return 3021;
        std::memcpy(e.rec.data(), p, NOTE_RECORD_SIZE);
        HEAP_Unlock(n);
        std::string text = NRING_CurrentText(n);
        e.text.assign(text.begin(), text.end());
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
        ObjRef n = NULL_REF;
        HGLOBAL text = GlobalAlloc(GHND, e.text.size() + 1);
        if (!text || !HEAP_Alloc(&n, NOTE_RECORD_SIZE)) {
            if (text)
                GlobalFree(text);
            NRING_FreeAll();
            NRING_Attach(saved);
            return 3021;
        }
        BYTE* t = GlobalLock(text);
        BYTE* p = HEAP_Lock(n);
        if (!t || !p) {
            if (t)
                GlobalUnlock(text);
            HEAP_Unlock(n);
            HEAP_Free(&n);
            GlobalFree(text);
            NRING_FreeAll();
            NRING_Attach(saved);
            return 3021;
        }
        if (!e.text.empty())
            std::memcpy(t, e.text.data(), e.text.size());
        t[e.text.size()] = 0;
        GlobalUnlock(text);
        std::memcpy(p, e.rec.data(), NOTE_RECORD_SIZE);
        p[NR_OPENSTATE] = 0;
        LE_PutWord(p + NR_WINDOW, 0);
        LE_PutWord(p + NR_TEXT, text);
        LE_PutWord(p + NR_LENGTH, (WORD)e.text.size());
        HEAP_Unlock(n);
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
    NRING_Attach(ring);
}
