/*
 * Hands fileName to ShellOpenDefault after two refusals; lengths are tested first, so an overlong
 * params gives ERROR_FILE_NOT_FOUND, not SE_ERR_NOASSOC.
 */
#include "shell/FmxUtils.h"

#include "platform/shellopen/ShellOpen.h"

int OpenViaShell(const std::string& fileName, const std::string& params, const std::string& dir,
                 int /*showCmd*/) {
    if (fileName.size() > MaxShellTextLength || params.size() > MaxShellTextLength ||
        dir.size() > MaxShellTextLength)
        return ERROR_FILE_NOT_FOUND;
    if (!params.empty() || !dir.empty()) return SE_ERR_NOASSOC;
    return ShellOpenDefault(fileName);
}
