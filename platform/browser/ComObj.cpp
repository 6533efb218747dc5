/*
 * Turns an interface identifier into its braced text form.
 */
#include "platform/browser/ComObj.h"

#include <cstdio>

std::string GUIDToString(const TGUID& guid) {
    // 32 digits, four hyphens and two braces make 38 characters; the last byte is the terminator.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.D1), guid.D2, guid.D3, guid.D4[0], guid.D4[1],
                  guid.D4[2], guid.D4[3], guid.D4[4], guid.D4[5], guid.D4[6], guid.D4[7]);
    return text;
}
