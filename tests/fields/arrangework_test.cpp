// Arrange Fields' working copy: opening from the boxes, selecting, the
// three-state options, drops between lists, line texts, and applying to
// several boxes.
#include <gtest/gtest.h>

#include "fields/arrangework.h"
#include "platform/controls.h"
#include "render/boxtext.h"
#include "store/records.h"
#include "tests/fields/fieldsfixture.h"

namespace {

// Tests the model behind Arrange Fields without a window. ARRF_Begin fills the lists from the
// boxes, ARRF_Select marks lines, ARRF_Drop and the option setters act on the marked lines, and
// ARRF_Apply writes the outcome to the boxes it is given. Selection is therefore the state that
// links the calls: it has to be set before a drop or an option change. The helpers reduce a list
// to plain numbers and give text a fixed width, so that results can be compared exactly.
class ArrangeWork : public FieldsTest {
protected:
    std::vector<int> fieldsOf(const ARRF_Model& m, int list)
    {
        std::vector<int> out;
        // A line with field 0 is a separator and goes out as its negated kind, so a separator
        // between two fields reads as {1, -ARRF_SEP_FULL, 2}.
        for (const ARRF_Line& l : m.lists[list])
            out.push_back(l.field ? l.field : -l.separator);
        return out;
    }
    // Ten units a character makes a list 200 wide hold exactly 20 characters.
    static int width(const std::string& s) { return 10 * (int)s.size(); }
    ARRF_Model model;
};

}  // namespace

TEST_F(ArrangeWork, OpensFromTheFirstBoxInPlaceAndLineOrder)
{
    // The other boxes get the same move below; if they differed, the model would open with every
    // field hidden instead.
    FLD_MoveField(A, 2, FPOS_ABOVE, 1, true);
    for (ObjRef b : {B, C})
        FLD_MoveField(b, 2, FPOS_ABOVE, 1, true);
    ARRF_Begin(&model, tc.doc, {A, B, C});
    EXPECT_EQ(std::vector<int>{}, fieldsOf(model, ARRF_HIDDEN));
    EXPECT_EQ(std::vector<int>{2}, fieldsOf(model, ARRF_ABOVE));
    EXPECT_EQ(std::vector<int>{1}, fieldsOf(model, ARRF_INSIDE));
    EXPECT_EQ(std::vector<int>{}, fieldsOf(model, ARRF_BELOW));
    EXPECT_EQ((std::vector<int>{-ARRF_SEP_SHORT, -ARRF_SEP_FULL}), fieldsOf(model, ARRF_SEPARATORS));
    EXPECT_EQ(2, ARRF_ItemData(model.lists[ARRF_ABOVE][0]));
    EXPECT_EQ(-ARRF_SEP_FULL, ARRF_ItemData(model.lists[ARRF_SEPARATORS][1]));
}

TEST_F(ArrangeWork, DifferentArrangementsStartWithEveryFieldHiddenAndOkHidesThemAll)
{
    // One field placed differently in one of the boxes is enough to hide both fields at the start.
    FLD_MoveField(B, 2, FPOS_BELOW, 1, true);
    ARRF_Begin(&model, tc.doc, {A, B});
    EXPECT_EQ((std::vector<int>{1, 2}), fieldsOf(model, ARRF_HIDDEN));
    for (int l : {ARRF_ABOVE, ARRF_INSIDE, ARRF_BELOW})
        EXPECT_TRUE(model.lists[l].empty());
    // Nothing was edited, yet applying still writes the model as it stands, so both boxes lose
    // their own arrangement. Box C is not in the list and keeps its fields inside.
    ASSERT_EQ(0, ARRF_Apply(model, {A, B}));
    for (ObjRef b : {A, B})
        for (int f : {1, 2})
            EXPECT_EQ(FPOS_HIDDEN, FLD_EntryByte(b, f, LE_POSITION));
    EXPECT_EQ(FPOS_INSIDE, FLD_EntryByte(C, 1, LE_POSITION));
}

TEST_F(ArrangeWork, DraggingTitleAboveTheBoxPutsItFirstAboveInEverySelectedBox)
{
    ARRF_Begin(&model, tc.doc, {A, B, C1});
    ASSERT_EQ((std::vector<int>{1, 2}), fieldsOf(model, ARRF_INSIDE));
    ARRF_Select(&model, ARRF_INSIDE, 1, ARRF_SELECT_ONLY);
    // The drop takes the selected lines of the source list and returns how many it moved.
    EXPECT_EQ(1, ARRF_Drop(&model, ARRF_INSIDE, ARRF_ABOVE, 0));
    EXPECT_EQ(std::vector<int>{2}, fieldsOf(model, ARRF_ABOVE));
    EXPECT_EQ(std::vector<int>{1}, fieldsOf(model, ARRF_INSIDE));
    ASSERT_EQ(0, ARRF_Apply(model, {A, B, C1}));
    for (ObjRef b : {A, B, C1}) {
        EXPECT_EQ(FPOS_ABOVE, FLD_EntryByte(b, 2, LE_POSITION));
        EXPECT_EQ(1, FLD_EntryByte(b, 2, LE_LINE));
        EXPECT_EQ(FPOS_INSIDE, FLD_EntryByte(b, 1, LE_POSITION));
        EXPECT_EQ(1, FLD_EntryByte(b, 1, LE_LINE));
        EXPECT_GT(OBJ_Get(b, OF_textHeightAbove), 0);
    }
    EXPECT_EQ(FPOS_INSIDE, FLD_EntryByte(A1, 2, LE_POSITION));
}

TEST_F(ArrangeWork, SeparatorsAndHiddenFieldsRefuseWhatDoesNotBelong)
{
    ARRF_Begin(&model, tc.doc, {A});
    ARRF_Select(&model, ARRF_SEPARATORS, 0, ARRF_SELECT_ONLY);
    // A refused drop returns 0 and leaves the source list as it was.
    EXPECT_EQ(0, ARRF_Drop(&model, ARRF_SEPARATORS, ARRF_HIDDEN, 0));
    EXPECT_EQ(0, ARRF_Drop(&model, ARRF_SEPARATORS, ARRF_SEPARATORS, 0));
    ARRF_Select(&model, ARRF_INSIDE, 0, ARRF_SELECT_ONLY);
    EXPECT_EQ(0, ARRF_Drop(&model, ARRF_INSIDE, ARRF_SEPARATORS, 1));
    EXPECT_EQ((std::vector<int>{1, 2}), fieldsOf(model, ARRF_INSIDE));
    EXPECT_TRUE(model.lists[ARRF_HIDDEN].empty());
    EXPECT_EQ(2u, model.lists[ARRF_SEPARATORS].size());
}

TEST_F(ArrangeWork, SeparatorsAreCopiedInAppliedReadBackAndTakenOutAgain)
{
    ARRF_Begin(&model, tc.doc, {A, B});
    ARRF_Select(&model, ARRF_SEPARATORS, 1, ARRF_SELECT_ONLY);
    EXPECT_EQ(1, ARRF_Drop(&model, ARRF_SEPARATORS, ARRF_INSIDE, 1));
    ARRF_Select(&model, ARRF_SEPARATORS, 0, ARRF_SELECT_ONLY);
    EXPECT_EQ(1, ARRF_Drop(&model, ARRF_SEPARATORS, ARRF_BELOW, 0));
    // The Separators list is a stock to copy from: two drops out of it and it still has both
    // kinds.
    EXPECT_EQ(2u, model.lists[ARRF_SEPARATORS].size());
    EXPECT_EQ((std::vector<int>{1, -ARRF_SEP_FULL, 2}), fieldsOf(model, ARRF_INSIDE));
    ASSERT_EQ(0, ARRF_Apply(model, {A, B}));
    for (ObjRef b : {A, B}) {
        ASSERT_EQ(4, FLD_EntryCount(b));
        EXPECT_EQ(3, FLD_FieldAt(b, FPOS_INSIDE, 2));   // the separator's entry
        EXPECT_EQ(3, FLD_EntryByte(b, 2, LE_LINE));
        EXPECT_EQ(3, FLD_CountAt(b, FPOS_INSIDE));
        EXPECT_EQ(1, FLD_CountAt(b, FPOS_BELOW));
    }
    // The separators come back as lines of their kinds.
    ARRF_Model again;
    // A fresh model shows that the separators are really stored in the boxes and not just
    // remembered by the first model.
    ARRF_Begin(&again, tc.doc, {A, B});
    EXPECT_EQ((std::vector<int>{1, -ARRF_SEP_FULL, 2}), fieldsOf(again, ARRF_INSIDE));
    EXPECT_EQ((std::vector<int>{-ARRF_SEP_SHORT}), fieldsOf(again, ARRF_BELOW));
    // Dropped on the Separators list a separator leaves the box.
    ARRF_Select(&again, ARRF_INSIDE, 1, ARRF_SELECT_ONLY);
    EXPECT_EQ(1, ARRF_Drop(&again, ARRF_INSIDE, ARRF_SEPARATORS, 0));
    EXPECT_EQ((std::vector<int>{1, 2}), fieldsOf(again, ARRF_INSIDE));
    // The returned separator is dropped, not added, so the stock does not grow.
    EXPECT_EQ(2u, again.lists[ARRF_SEPARATORS].size());
    ASSERT_EQ(0, ARRF_Apply(again, {A, B}));
    EXPECT_EQ(3, FLD_EntryCount(A));
    EXPECT_EQ(2, FLD_EntryByte(A, 2, LE_LINE));
}

TEST_F(ArrangeWork, LinesDroppedOnTheirOwnListKeepTheirOrderAtTheMark)
{
    ASSERT_EQ(0, FLD_Add(tc.doc, "Phone"));
    ASSERT_EQ(0, FLD_Add(tc.doc, "Room"));
    FLD_MoveField(A, 3, FPOS_INSIDE, 3, false);
    FLD_MoveField(A, 4, FPOS_INSIDE, 4, false);
    ARRF_Begin(&model, tc.doc, {A});
    ASSERT_EQ((std::vector<int>{1, 2, 3, 4}), fieldsOf(model, ARRF_INSIDE));
    ARRF_Select(&model, ARRF_INSIDE, 0, ARRF_SELECT_ONLY);
    ARRF_Select(&model, ARRF_INSIDE, 2, ARRF_SELECT_TOGGLE);
    // The gap is counted before the lines are taken out: 4 is the end of a four-line list. Fields
    // 2 and 4 close up, then 1 and 3 follow in their old order.
    EXPECT_EQ(2, ARRF_Drop(&model, ARRF_INSIDE, ARRF_INSIDE, 4));
    EXPECT_EQ((std::vector<int>{2, 4, 1, 3}), fieldsOf(model, ARRF_INSIDE));
    // The selection travels with the moved lines and does not stay at the old positions.
    EXPECT_TRUE(model.lists[ARRF_INSIDE][2].selected);
    EXPECT_FALSE(model.lists[ARRF_INSIDE][0].selected);
    // A range from the anchor.
    ARRF_Select(&model, ARRF_INSIDE, 1, ARRF_SELECT_ONLY);
    ARRF_Select(&model, ARRF_INSIDE, 3, ARRF_SELECT_RANGE);
    EXPECT_EQ(3, ARRF_Drop(&model, ARRF_INSIDE, ARRF_HIDDEN, 0));
    // Into the hidden list in field-number order, Center, no name, no compression.
    EXPECT_EQ((std::vector<int>{1, 3, 4}), fieldsOf(model, ARRF_HIDDEN));
    EXPECT_EQ(ARRF_CENTER, model.options[2]);
}

TEST_F(ArrangeWork, MixedOptionsShowBlankAndGreyAndChangesReachEverySelectedLine)
{
    FLD_SetEntryByte(A, 1, LE_OPTIONS, ARRF_LEFT | FOPT_SHOWNAME);
    FLD_SetEntryByte(A, 2, LE_OPTIONS, ARRF_RIGHT | FOPT_SHOWNAME | FOPT_COMPRESS);
    ARRF_Begin(&model, tc.doc, {A});
    // With no line selected there is nothing for the options to describe.
    EXPECT_FALSE(ARRF_SelectedOptions(model).enabled);
    ARRF_Select(&model, ARRF_INSIDE, 0, ARRF_SELECT_ONLY);
    ARRF_Choice one = ARRF_SelectedOptions(model);
    EXPECT_TRUE(one.enabled);
    EXPECT_EQ(ARRF_LEFT, one.alignment);
    EXPECT_EQ(BST_CHECKED, one.showName);
    EXPECT_EQ(BST_UNCHECKED, one.compress);
    ARRF_Select(&model, ARRF_INSIDE, 1, ARRF_SELECT_TOGGLE);
    ARRF_Choice both = ARRF_SelectedOptions(model);
    // An alignment of 0 stands for no common value, here between Left and Right.
    EXPECT_EQ(0, both.alignment);
    EXPECT_EQ(BST_CHECKED, both.showName);
    EXPECT_EQ(BST_INDETERMINATE, both.compress);
    // The count is of the lines reached: Title was compressed already and is still included.
    EXPECT_EQ(2, ARRF_SetCompress(&model, true));
    EXPECT_EQ(BST_CHECKED, ARRF_SelectedOptions(model).compress);
    EXPECT_EQ(2, ARRF_SetAlignment(&model, ARRF_JUSTIFY));
    EXPECT_EQ(ARRF_JUSTIFY, ARRF_SelectedOptions(model).alignment);
    // Taking the name away turns Justify into Center.
    EXPECT_EQ(2, ARRF_SetShowName(&model, false));
    EXPECT_EQ(ARRF_CENTER, ARRF_SelectedOptions(model).alignment);
    EXPECT_EQ(BST_UNCHECKED, ARRF_SelectedOptions(model).showName);
    // Separators and hidden fields turn the options off.
    ARRF_Select(&model, ARRF_SEPARATORS, 0, ARRF_SELECT_ONLY);
    EXPECT_FALSE(ARRF_SelectedOptions(model).enabled);
    // With a separator selected the setter reaches no line and returns 0.
    EXPECT_EQ(0, ARRF_SetCompress(&model, false));
}

TEST_F(ArrangeWork, OkCopiesTheOptionsToEveryBoxAndKeepsTheirFonts)
{
    // Only the font differs between A and B. That does not count as a different arrangement, so
    // Name still opens inside and can be selected there.
    FLD_SetEntryByte(B, 1, LE_FONT, 3);
    ARRF_Begin(&model, tc.doc, {A, B});
    ARRF_Select(&model, ARRF_INSIDE, 0, ARRF_SELECT_ONLY);
    ARRF_SetShowName(&model, true);
    ARRF_SetAlignment(&model, ARRF_JUSTIFY);
    ASSERT_EQ(0, ARRF_Apply(model, {A, B}));
    for (ObjRef b : {A, B})
        EXPECT_EQ(ARRF_JUSTIFY | FOPT_SHOWNAME, FLD_EntryByte(b, 1, LE_OPTIONS));
    EXPECT_EQ(3, FLD_EntryByte(B, 1, LE_FONT));
    // Box C was not applied to and still has the default options.
    EXPECT_EQ(FOPT_DEFAULT, FLD_EntryByte(C, 1, LE_OPTIONS));
}

TEST_F(ArrangeWork, LineTextsTakeTheNameTheMarkAndTheAlignment)
{
    ARRF_Begin(&model, tc.doc, {A});
    model.options[0] = ARRF_LEFT;
    // The flag chooses the sample form in parentheses; without it the bare name is given.
    EXPECT_EQ("(Name)", ARRF_FieldText(model, 1, true, 200, width));
    EXPECT_EQ("Name", ARRF_FieldText(model, 1, false, 200, width));
    model.options[0] = ARRF_CENTER | FOPT_COMPRESS;
    // "(Name) (c)" is 100 wide: 50 on the left, five blanks of 10.
    EXPECT_EQ("     (Name) (c)", ARRF_FieldText(model, 1, true, 200, width));
    model.options[0] = ARRF_RIGHT;
    // "(Name)" is 60 wide, which leaves 140, or 14 blanks in front.
    EXPECT_EQ(std::string(14, ' ') + "(Name)", ARRF_FieldText(model, 1, true, 200, width));
    model.options[0] = ARRF_JUSTIFY | FOPT_SHOWNAME;
    // "Name: " and "(Name)" take 60 each; the remaining 80 becomes eight blanks between them.
    EXPECT_EQ("Name: " + std::string(8, ' ') + "(Name)", ARRF_FieldText(model, 1, true, 200, width));
    // Wider than the list: as it is.
    EXPECT_EQ("Name: (Name)", ARRF_FieldText(model, 1, true, 50, width));
    // Five blanks and 15 dashes fill the 20 characters, so the short separator starts a quarter of
    // the way in.
    EXPECT_EQ("     " + std::string(15, '-'), ARRF_SeparatorText(ARRF_SEP_SHORT, 200, width));
    EXPECT_EQ(std::string(20, '-'), ARRF_SeparatorText(ARRF_SEP_FULL, 200, width));
    EXPECT_EQ(std::string(20, '-'), ARRF_LineText(model, ARRF_SEPARATORS, 1, 200, width));
}

TEST_F(ArrangeWork, FieldsAddedAndDeletedWhileOpen)
{
    ARRF_Begin(&model, tc.doc, {A});
    ASSERT_EQ(0, FLD_Add(tc.doc, "Phone"));
    // The model does not follow the chart by itself; it has to be told after each addition or
    // deletion.
    ARRF_FieldAdded(&model, 3);
    EXPECT_EQ(std::vector<int>{3}, fieldsOf(model, ARRF_HIDDEN));
    EXPECT_EQ(3u, model.options.size());
    ASSERT_EQ(0, FLD_Delete(tc.doc, 1));
    ARRF_FieldDeleted(&model, 1);
    // Deleting field 1 renumbers the rest: Phone goes from 3 to 2 and Title from 2 to 1. The
    // options lose the same entry, so the indexes still match.
    EXPECT_EQ(std::vector<int>{2}, fieldsOf(model, ARRF_HIDDEN));
    EXPECT_EQ(std::vector<int>{1}, fieldsOf(model, ARRF_INSIDE));
    EXPECT_EQ(2u, model.options.size());
    ASSERT_EQ(0, ARRF_Apply(model, {A}));
    EXPECT_EQ(FPOS_INSIDE, FLD_EntryByte(A, 1, LE_POSITION));
    EXPECT_EQ(FPOS_HIDDEN, FLD_EntryByte(A, 2, LE_POSITION));
}
