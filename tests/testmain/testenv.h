#pragma once
#include <string>

// A scratch directory made fresh for one test program; HOME and the XDG
// folders point into it so no test sees the user's own settings.
const std::string& TEST_ScratchDir();
// A new empty directory below the scratch directory.
std::string TEST_MakeDir(const std::string& name);
// The outline example of README.md: the first fenced block after the heading
// "## Outline files", line ends included; empty when it is not there.
std::string TEST_ReadmeOutlineExample();
// A path below the source tree (files the tests read as shipped).
std::string TEST_SourcePath(const std::string& relative);
