#pragma once
// Reading the help file's topics (internal to platform/).
#include <map>
#include <string>
#include <vector>

struct PLT_HelpTopic {
    std::string html;    // the topic's part of the file, its anchor included
    std::string title;   // its first heading as plain text
};

struct PLT_HelpBook {
    bool read = false;                         // the file could be read
    std::vector<std::string> order;            // topic keys in file order
    std::map<std::string, PLT_HelpTopic> topics;
};

// Splits the file's text at each <a name="KEY"></a>; a key met twice keeps
// its first topic. Text before the first anchor belongs to no topic.
PLT_HelpBook PLT_ParseHelp(const std::string& text);
// Reads and splits a file; `read` false when it cannot be read or holds no topic.
PLT_HelpBook PLT_ReadHelpFile(const std::string& path);
