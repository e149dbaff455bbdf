#pragma once
// The editor running headless with a new chart, for the editing commands:
// boxes are added straight through the store and laid out as the chart
// update pass lays them out.
#include <string>
#include <vector>

#include "tests/testchart/sample.h"
#include "tests/testchart/snapshot.h"
#include "tests/testchart/testchart.h"
#include "tests/platform/scriptguard.h"

class EditTest : public DrivenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A box under the manager (the top box when null), laid out later.
    ObjRef add(ObjRef manager, const std::string& name, bool assistant = false);
    ObjRef top() const;
    // Every box re-measured, every work group arranged, the full pass.
    void layout();
    void select(const std::vector<ObjRef>& objects);
    // A menu command as the user chooses it, then the loop until idle; false
    // when the item could not be chosen (grayed).
    bool command(int id);
    // The chart as text (records, blocks, fonts, notes); equal texts are equal charts.
    std::string snapshot() const;
    std::string undoText() const;
    bool undoEnabled() const;

    HWND main = 0;
    HWND chart = 0;
    ObjRef doc = NULL_REF;
    TestChart tc;
};

// The object ids of the chart in ring order; every id unique.
std::vector<DWORD> EDT_Ids(ObjRef doc);
bool EDT_IdsUnique(ObjRef doc);
