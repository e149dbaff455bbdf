#pragma once
// The install paths: source and destination folders and the three choices.
#include <string>

struct InstallPaths {
    std::string source;       // ends with "/"
    std::string dest;         // ends with "/"
    bool addToMenu = false;
    bool showReadMe = false;
    bool writeSettings = false;
};

// The folder with a "/" at its end.
std::string INST_WithSlash(const std::string& folder);
// A relative folder taken relative to the home folder, "\" read as "/", a "/" at the end.
std::string INST_DestinationFromScript(const std::string& installTo);
// The folder of the installer's own program file, with a "/" at the end.
std::string INST_ProgramFolder();
// Each "+" replaced by the destination folder (with its "/").
std::string INST_ExpandPlus(const std::string& text, const std::string& dest);
// The two folders name the same place (letter case ignored, or the same folder on disk).
bool INST_SameFolder(const std::string& a, const std::string& b);
