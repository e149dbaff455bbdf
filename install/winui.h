#pragma once
// The installer's answers to the install steps through its windows: the
// warning and information boxes, the paths dialog, the disk prompt, the
// copying dialog and the floating message dialogs.
#include "install/ui.h"
#include "platform/types.h"

class WindowUi : public InstUi {
public:
    explicit WindowUi(HWND mainWindow) : main_(mainWindow) {}
    void Warn(int stringId, const std::string& extra) override;
    void Inform(int stringId) override;
    bool AskPaths(InstallPaths* paths, const ScriptOffers& offers) override;
    bool AskForDisk(const std::string& diskLabel, std::string* sourceFolder) override;
    void BeginCopying() override;
    void ShowFileName(const std::string& name) override;
    void SetPercent(int percent) override;
    void SetTimeLeft(const std::string& text) override;
    void EndCopying() override;
    void ShowFloating(int dialogId) override;
    void HideFloating() override;
    void HideMain() override;
    void Pump() override;

private:
    HWND main_ = 0;
    HWND copying_ = 0;
    HWND floating_ = 0;
};

// The message box text: the string, then the extra text and "." when there is one.
std::string INST_MessageText(int stringId, const std::string& extra);
