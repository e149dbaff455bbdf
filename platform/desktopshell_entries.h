#pragma once
// Freedesktop application-menu entries for the shell stand-in:
//   $XDG_DATA_HOME/desktop-directories/<group>.directory     the group
//   $XDG_DATA_HOME/applications/<group>-<item>.desktop       one per item
//   $XDG_CONFIG_HOME/menus/applications-merged/<group>.menu  the group's submenu
//   $XDG_DATA_HOME/icons/hicolor/<size>/apps/<icon>.png      the items' icons
//   $XDG_DATA_HOME/mime/packages/<program>-<ext>.xml         document types
//   $XDG_DATA_HOME/thumbnailers/<program>-<ext>.thumbnailer  their thumbnailers
// A document type comes from the settings file's "Extensions" section
// ("ext=program ^.ext"): the item that starts that program alone declares it
// and takes the file to open. Its thumbnailer comes from the "Thumbnailers"
// section ("ext=command line" with the field codes %i, %o, %s and %u).
#include <string>
#include <vector>

std::string DESK_DataHome();     // $XDG_DATA_HOME or ~/.local/share
std::string DESK_ConfigHome();   // $XDG_CONFIG_HOME or ~/.config

// A name made of lower-case letters, digits and "-" only.
std::string DESK_NameId(const std::string& text);
// Text as UTF-8: kept when it is UTF-8 already, else read as Windows-1252.
std::string DESK_ToUtf8(const std::string& text);
// One argument of an Exec line, quoted as the Desktop Entry rules ask and
// escaped for the file's string values.
std::string DESK_ExecArgument(const std::string& arg);
// Splits an item's command line into program and arguments: double quotes
// group, and blanks inside an existing file's path do not split it.
std::vector<std::string> DESK_SplitCommandLine(const std::string& commandLine);

// The "Categories" of the application entries written from now on, as the
// Desktop Entry rules spell them ("Office;Chart;"); empty writes none.
void DESK_SetEntryCategories(const std::string& categories);

// Writes the group's directory entry and submenu; false on failure.
bool DESK_WriteGroup(const std::string& groupName);
struct DeskItem {
    std::string commandLine;
    std::string name;
    std::string iconFile;    // empty: the program's
    int iconIndex = 0;
};
// Writes the item's desktop entry (and icon, document type) and adds it to
// the group's submenu; the path of the entry in *entryPath.
bool DESK_WriteItem(const std::string& groupName, const DeskItem& item, std::string* entryPath);
