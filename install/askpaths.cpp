/*
 * Shows the paths dialog in a loop and tidies its answers in place, so that the folders are
 * compared in their slash-ended form.
 */
#include "install/askpaths.h"

#include "install/abort.h"
#include "resources/install/installids.h"

bool INST_AskPaths(InstUi& ui, InstallPaths* paths, const ScriptOffers& offers)
{
    for (;;) {
        if (INST_Aborted() || !ui.AskPaths(paths, offers))
            return false;
        paths->source = INST_WithSlash(paths->source);
        paths->dest = INST_WithSlash(paths->dest);
        // A choice can be switched off in the dialog but not on against the script's offer.
        paths->addToMenu = paths->addToMenu && offers.menu;
        paths->showReadMe = paths->showReadMe && offers.readMe;
        paths->writeSettings = paths->writeSettings && offers.settings;
        if (!INST_SameFolder(paths->source, paths->dest))
            return true;
        ui.Warn(IDS_SAME_DIR, std::string());
    }
}
