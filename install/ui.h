#pragma once
// What the install steps ask of the screen. The windowed installer answers
// with its dialogs; tests answer with a script of their own.
#include <string>

#include "install/paths.h"
#include "install/script.h"

class InstUi {
public:
    virtual ~InstUi() = default;
    // The warning box: the string, then `extra` and "." when there is extra text.
    virtual void Warn(int stringId, const std::string& extra) = 0;
    // The final information box.
    virtual void Inform(int stringId) = 0;
    // The paths dialog; false when the user left it (Exit) or the run was aborted.
    virtual bool AskPaths(InstallPaths* paths, const ScriptOffers& offers) = 0;
    // The disk prompt with the folder in its edit box; false on Exit or abort.
    virtual bool AskForDisk(const std::string& diskLabel, std::string* sourceFolder) = 0;
    // The copying dialog and its three controls.
    virtual void BeginCopying() {}
    virtual void ShowFileName(const std::string& name) {}
    virtual void SetPercent(int percent) {}
    virtual void SetTimeLeft(const std::string& text) {}
    virtual void EndCopying() {}
    // A floating message dialog (5004, 5005) and its end.
    virtual void ShowFloating(int dialogId) {}
    virtual void HideFloating() {}
    // The main window goes out of sight once the files are in place.
    virtual void HideMain() {}
    // Lets waiting messages run (Cancel may set the abort flag).
    virtual void Pump() {}
};
