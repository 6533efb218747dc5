// The program's settings: where the web service lives and how its people are reached. Their
// values are chosen when the program is built (CMake cache values KESTAVO_SERVICE_BASE_ADDRESS,
// KESTAVO_CONTACT_EMAIL and KESTAVO_CONTACT_PHONE) and compiled in; the program reads no
// command line and no environment. They are plain variables so that a test can point the
// shell at a site of its own before it creates the main window.
#pragma once

#include <string>

// Scheme and host (with a port, if any) of the web service, without a path or a trailing
// slash: every address the shell opens is this followed by a fixed path.
extern std::string ServiceBaseAddress;
// The address the About box's e-mail link writes to.
extern std::string ContactEmailAddress;
// The telephone number the About box shows.
extern std::string ContactPhoneNumber;
