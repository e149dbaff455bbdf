// Copy puts the selection's metafile picture on the clipboard beside the
// PNG, as other programs read it ("image/x-wmf", a placeable metafile).
#include <gtest/gtest.h>

#include "edit/clipcmds.h"
#include "files/metafile.h"
#include "platform/clipboard.h"
#include "platform/memory.h"
#include "resources/ids.h"
#include "store/records.h"
#include "tests/edit/editfixture.h"
#include "tests/testmain/wmfreader.h"

namespace {

class ClipboardMetafile : public EditTest {};

}  // namespace

TEST_F(ClipboardMetafile, CopyPutsThePlaceableMetafileOfTheSelection)
{
    ObjRef ann = add(NULL_REF, "Ann");
    add(NULL_REF, "Bo");
    layout();
    select({ann});
    ASSERT_TRUE(command(IDM_COPY));
    EXPECT_EQ("image/x-wmf", PLT_ClipboardFormatType(CF_METAFILEPICT));
    std::vector<BYTE> bytes = EDT_ClipboardBytes(main, CF_METAFILEPICT);
    WMF_File f;
    ASSERT_TRUE(WMF_Read(bytes, &f)) << f.error;
    ASSERT_TRUE(f.placeable);
    EXPECT_EQ(f.checksumComputed, f.checksum);
    RECT r = OBJ_Bounds(ann);
    EXPECT_EQ(r.left - 40, f.bounds[0]);
    EXPECT_EQ(r.top - 40, f.bounds[1]);
    EXPECT_EQ(r.right + 40, f.bounds[2]);
    EXPECT_EQ(r.bottom + 40, f.bounds[3]);
    // Only the selected box: its name and title.
    std::vector<WMF_Record> texts = WMF_Records(f, 0x0521);
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ("Ann", texts[0].bytes(1, 3));
    // The PNG stays beside it.
    EXPECT_GT(EDT_ClipboardBytes(main, CF_PNG).size(), 8u);
}

TEST_F(ClipboardMetafile, APictureTooLargeLeavesTheClipboardWithoutIt)
{
    // Ten columns of thirty boxes with long names.
    std::vector<ObjRef> all;
    for (int m = 0; m < 10; m++) {
        ObjRef manager = add(NULL_REF, "Manager " + std::to_string(m));
        tc.setArrangement(manager, 3);
        all.push_back(manager);
        for (int i = 0; i < 30; i++)
            all.push_back(add(manager, "Somebody with a rather long name, and more, number " + std::to_string(i)));
    }
    layout();
    select(all);
    std::vector<BYTE> file;
    ASSERT_EQ(IDS_ERR_METAFILESIZE, WMF_PlaceableFile(doc, true, &file));
    ASSERT_TRUE(command(IDM_COPY));
    EXPECT_TRUE(EDT_ClipboardBytes(main, CF_METAFILEPICT).empty());
    EXPECT_FALSE(EDT_ClipboardBytes(main, CLIPCMD_ObjectsFormat()).empty());
}
