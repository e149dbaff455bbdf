// The Copy To command.
#include "files/copytocmd.h"

#include "doc/document.h"
#include "files/copyto.h"
#include "files/dirlist.h"
#include "files/filedlg.h"
#include "files/opensave.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "resources/ids.h"

int FILE_CmdCopyTo(HWND mainWnd)
{
    ObjRef doc = CHART_Current();
    if (!doc)
        return 0;
    FileDlgData data;
    data.format = COPYTO_DELIMITED;
    // Every round passes the same FileDlgData, so a refused name or a declined replacement leads
    // back to the dialog. Leaving it by anything but IDOK ends the command with 0.
    for (;;) {
        if (FDLG_Run(FDLG_COPYTO, mainWnd, &data) != IDOK)
            return 0;
        if (!DIR_IsValidFileName(data.name)) {
            MSG_Box(mainWnd, IDS_ERR_FILENAME, nullptr, MSG_SORRY);
            continue;
        }
        // A read-only chart may still be copied out.
        if (!FILE_ReplaceCheck(mainWnd, data.name, false))
            continue;
        break;
    }
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    int err = CPY_Write(doc, data.format, data.name, true);
    // The old cursor returns before the message box opens, which would otherwise come up under the
    // wait cursor.
    SetCursor(old);
    if (err)
        MSG_Box(mainWnd, err, nullptr, MSG_SORRY);
    return err;
}
