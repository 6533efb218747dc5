/*
 * Turns failure codes into message text and exceptions: OleCheck passes zero and positive codes,
 * and throws a negative one together with its text from SysErrorMessage.
 */
#include "platform/base/Exceptions.h"

#include <cstdio>

std::string SysErrorMessage(std::int32_t code) {
    // Unsigned, to match the labels: -2147467259 becomes 0x80004005.
    switch (static_cast<std::uint32_t>(code)) {
    case 0x80004001u: return "Not implemented";
    case 0x80004002u: return "No such interface supported";
    case 0x80004003u: return "Invalid pointer";
    case 0x80004004u: return "Operation aborted";
    case 0x80004005u: return "Unspecified error";
    case 0x8000FFFFu: return "Catastrophic failure";
    case 0x80070005u: return "Access is denied";
    case 0x8007000Eu: return "Not enough storage is available to complete this operation";
    case 0x80070057u: return "The parameter is incorrect";
    case 0x800705B4u: return "This operation returned because the timeout period expired";
    default: break;
    }
    // Unlisted codes are shown in hexadecimal, so 1 gives "Error 00000001".
    char buf[48];
    std::snprintf(buf, sizeof buf, "Error %08X", static_cast<unsigned>(code));
    return buf;
}

void OleCheck(std::int32_t result) {
    if (result < 0) throw EOleError(SysErrorMessage(result), result);
}
