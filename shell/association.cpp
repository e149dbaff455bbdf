// The file-type association in the settings file.
#include <strings.h>

#include "platform/profile.h"
#include "platform/resource.h"
#include "resources/ids.h"
#include "shell/classes.h"

void APP_CheckFileAssociation()
{
    const std::string& section = RES_String(IDS_SECTION_EXTENSIONS);
    const std::string& key = RES_String(IDS_EXTENSION_KEY);
    const std::string& value = RES_String(IDS_EXTENSION_VALUE);
    std::string current;
    // The default "=" comes back when the key is absent. A stored value that starts with "=" is
    // treated the same way, and a different value is replaced by the program's own.
    GetProfileString(section, key, "=", &current);
    bool missing = !current.empty() && current[0] == '=';
    if (missing || strcasecmp(current.c_str(), value.c_str()) != 0)
        WriteProfileString(section, key, value.c_str());
}
