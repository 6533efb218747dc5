// Handing a file name or an address to the desktop's default action.
#pragma once

#include <cstddef>
#include <string>

// The longest text OpenViaShell takes for each of its three texts, in bytes.
constexpr std::size_t MaxShellTextLength = 1023;

// Opens fileName (a "mailto:" address, say) with the desktop's default handler and answers the
// shell-style result: above 32 when the handler was started. The handler takes the address
// alone, so a parameter text or a working directory cannot be passed on; a call that gives
// either is refused with SE_ERR_NOASSOC instead of being run without them. A text longer than
// MaxShellTextLength is refused with ERROR_FILE_NOT_FOUND rather than cut, since a cut address
// would write to somebody else. The show command is the window manager's business on this
// desktop and is not used.
int OpenViaShell(const std::string& fileName, const std::string& params, const std::string& dir,
                 int showCmd);
