/*
 * Walks the script's [INI] groups in order, clearing a group's section first when asked and then
 * writing its entries with "+" expanded against the destination. The group whose name matches the
 * header's private group goes to the private file under that destination; the others go to the
 * settings file. Only private-file results reach the return value.
 */
#include "install/settingsupdate.h"

#include "install/paths.h"
#include "install/script.h"
#include "platform/inifile.h"
#include "platform/profile.h"
#include "resources/install/installids.h"

namespace {

// A private-file change; when it fails, the file's folders are made and it is tried once more.
template <typename Change>
bool WithFolders(const std::string& file, Change change)
{
    if (change())
        return true;
    return INI_MakeFolders(INI_FolderOf(file)) && change();
}

}  // namespace

bool INST_WriteSettings(const std::string& script, const std::string& dest)
{
    std::string privateName = SCR_SlashPath(SCR_HeaderKey(script, IDS_KEY_PRIVATEINIFILE));
    std::string privateGroup = SCR_HeaderKey(script, IDS_KEY_PRIVATEINIGROUP);
    bool ok = true;
    for (const ScriptIniGroup& g : SCR_IniGroups(script)) {
        // Without a private file name in the header, no group is private, even one whose name
        // equals an empty privateGroup.
        bool toPrivate = !privateName.empty() && g.name == privateGroup;
        std::string file = toPrivate ? dest + privateName : PROF_SettingsFilePath();
        if (g.clear) {
            auto clear = [&] { return PROF_DeleteSection(g.name, file) != FALSE; };
            if (toPrivate)
                ok = WithFolders(file, clear) && ok;
            else
                clear();
        }
        for (const ScriptIniEntry& e : g.entries) {
            std::string value = INST_ExpandPlus(e.value, dest);
            if (!toPrivate) {
                WriteProfileString(g.name, e.key, value.c_str());
                continue;
            }
            auto write = [&] { return WritePrivateProfileString(g.name, e.key, value.c_str(), file) != FALSE; };
            // The write stands before "&& ok" so that an earlier failure does not skip it; one
            // failure still keeps the result false.
            ok = WithFolders(file, write) && ok;
        }
    }
    return ok;
}
