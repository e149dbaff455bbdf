#pragma once
// Checking a chart image read from a file before anything is built from it:
// counts, kinds, ids, references and the organization tree. References that
// name nothing become null (frame members are dropped), a bar chain is cut
// before a link that is not one of its manager's bar lines (or repeats one)
// and bar lines outside every chain are dropped, levels, child counts and
// lastSibling are recomputed, and the fields a file must not set (handles,
// marks) are cleared. 0 or 3044.
#include <unordered_map>
#include "files/chartimage.h"

struct ChartIndex {
    // Every object that loading makes, by objectId.
    enum Part : BYTE { PART_RECORD, PART_STEM, PART_BRANCH };
    struct Item {
        DWORD id = 0;
        bool inBoxes = false;   // boxes[src] or others[src]
        int src = 0;
        Part part = PART_RECORD;
        int kind = 0;
    };
    std::vector<Item> items;
    std::unordered_map<DWORD, int> byId;
    // The item index of an id, -1 when no object carries it.
    int find(DWORD id) const
    {
        auto it = byId.find(id);
        return it == byId.end() ? -1 : it->second;
    }
};

int CHF_CheckImage(ChartImage* img, bool preferences, ChartIndex* index);
