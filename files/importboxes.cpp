// Boxes made from the lines or rows of an imported file.
#include "files/importboxes.h"

#include <algorithm>

#include "layout/lines.h"
#include "resources/ids.h"
#include "store/fields.h"
#include "store/objects.h"
#include "store/records.h"

// Field numbers start at 1, which leaves 0 free to mean no match.
int IMP_FindField(ObjRef doc, const std::string& name)
{
    const int count = FLD_Count(doc);
    for (int field = 1; field <= count; ++field)
        if (FLD_Name(doc, field) == name)
            return field;
    return 0;
}

int IMP_MapColumns(ObjRef doc, const std::vector<std::string>& columns, std::vector<int>* map)
{
    // A name is taken as the chart keeps names: up to a NUL byte.
    std::vector<std::string> names;
    for (const std::string& column : columns)
        names.emplace_back(column.c_str());
    // Fields to add: names the chart lacks, each once.
    std::vector<std::string> missing;
    for (const std::string& name : names)
        if (!IMP_FindField(doc, name) && std::find(missing.begin(), missing.end(), name) == missing.end())
            missing.push_back(name);
    // Checked before anything is added, so a file with too many columns leaves the chart's fields
    // as they were.
    if (FLD_Count(doc) + (int)missing.size() > FLD_MAX_FIELDS)
        return IDS_ERR_IMPORTLINE;
    map->clear();
    for (const std::string& name : names) {
        // Searched again because an earlier column of the same name may just have added the field;
        // equal names then share one number.
        int field = IMP_FindField(doc, name);
        if (!field) {
            int err = FLD_Add(doc, name.c_str(), "");
            // Positive results are message numbers and pass through; other failures become the
            // memory message.
            if (err)
                return err > 0 ? err : IDS_ERR_MEMORY;
            // The added field is taken to be the last one, so the new count is its number.
            field = FLD_Count(doc);
        }
        map->push_back(field);
    }
    return 0;
}

int IMP_StoreValues(ObjRef box, const std::vector<int>& map, const std::vector<std::string>& values)
{
    // The loop runs over `map`, so `values` must hold at least as many entries; extra ones are
    // ignored.
    for (size_t i = 0; i < map.size(); ++i) {
        int err = FLD_SetValue(box, map[i], values[i].c_str());
        if (err)
            return err > 0 ? err : IDS_ERR_MEMORY;
    }
    return 0;
}

void IMP_DiscardBox(ObjRef doc, ObjRef box)
{
    ObjRef stem = OBJ_Ref(box, OF_stemLine);
    ObjRef branch = OBJ_Ref(box, OF_branchLine);
    // Either line can be missing when IMP_CreateBoxLike failed halfway.
    if (stem)
        LINE_Delete(doc, &stem);
    if (branch)
        LINE_Delete(doc, &branch);
    OBJ_Unlink(doc, box);
    OBJ_Free(doc, &box);
}

// `out` is written only when the box and both lines are complete.
int IMP_CreateBoxLike(ObjRef doc, ObjRef model, ObjRef* out)
{
    ObjRef box = NULL_REF;
    int err = OBJ_Create(doc, KIND_BOX, &box);
    if (err)
        return err;
    err = OBJ_CopyStyle(doc, model, box);
    if (!err)
        err = FLD_EnsureBlocks(doc, box);
    if (!err)
        err = FLD_ResetValues(box, FLD_Count(doc));
    if (err) {
        // The box is not linked yet, so freeing it is enough; after OBJ_Link, IMP_DiscardBox has
        // to unlink it too.
        OBJ_Free(doc, &box);
        return err > 0 ? err : IDS_ERR_MEMORY;
    }
    // The number is taken once the box itself is ready. A line failure further down discards the
    // box without giving the number back.
    long id = DOC_Get(doc, DF_nextObjectId);
    OBJ_Set(box, OF_objectId, id);
    DOC_Set(doc, DF_nextObjectId, id + 1);
    OBJ_Link(doc, box);

    ObjRef stem = NULL_REF, branch = NULL_REF;
    err = LINE_Create(doc, KIND_STEMLINE, OBJ_Ref(model, OF_stemLine), &stem);
    if (!err) {
        // Stored before the branch is made, so that IMP_DiscardBox finds the stem if the branch
        // fails.
        OBJ_SetRef(box, OF_stemLine, stem);
        OBJ_SetRef(stem, OF_endAttach, box);
        err = LINE_Create(doc, KIND_BRANCHLINE, OBJ_Ref(model, OF_branchLine), &branch);
    }
    if (!err) {
        OBJ_SetRef(box, OF_branchLine, branch);
        OBJ_SetRef(branch, OF_startAttach, box);
    }
    if (err) {
        IMP_DiscardBox(doc, box);
        return err;
    }
    *out = box;
    return 0;
}

