#pragma once
// Printing tests: a chart window with a default document (letter landscape,
// 0.75 inch margins: usable 3040 x 2240), the test printer as the only
// printer (letter, landscape, 300 pixels per inch) and a clean settings file.
#include <string>
#include <vector>

#include "platform/testprinter.h"
#include "tests/platform/scriptguard.h"
#include "tests/testchart/testchart.h"

class PrintTest : public DrivenTest {
protected:
    TestChart tc;
    void SetUp() override;
    void TearDown() override;
    // A box with its name inside, at these bounds (no layout).
    ObjRef boxAt(ObjRef manager, const char* name, RECT bounds);
    // The printer's mode: letter in that orientation, scale 100.
    static DEVMODE letterMode(short orientation);
    // Installs the test printer again with this script (the default printer stays "Test Printer").
    void script(const TPRN_Script& s);
    // Texts drawn on a page, in order.
    static std::vector<std::string> texts(const TPRN_Page& page);
    static bool drew(const TPRN_Page& page, const std::string& text);
    const TPRN_Document& onlyDocument();
    // Message boxes shown so far (string numbers).
    static std::vector<int> messages();
    static bool called(const std::string& call);
};
