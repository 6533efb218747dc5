// Opening an address the Unix way: the desktop's default handler (xdg-open) or the user's web
// browser, started as a program of its own with the address as its one argument. Nothing goes
// through a shell, so no character of an address can ever be read as a command; and only web
// and mail addresses are handed on at all, since a handler may do anything with a file or a
// scheme it knows.
//
// The program runs on by itself: the call does not wait for it, and a thread of ours reaps it
// when it ends, so it never lingers as a zombie.
//
// Results follow the shell's convention: a value above 32 means the program was started.
//   ShellOpenSucceeded (33)   the program was started;
//   SE_ERR_NOASSOC (31)       the scheme is not one we open, or no program could be started
//                             (not found on PATH, not executable);
//   ERROR_FILE_NOT_FOUND (2)  the address is empty, holds control characters, or is a bare
//                             "http://", "https://" or "mailto:";
//   0                         out of resources (no process or thread could be made).
#pragma once

#include <string>

enum : int {
    ShellOpenOutOfResources = 0,
    ERROR_FILE_NOT_FOUND = 2,
    SE_ERR_NOASSOC = 31,
    ShellOpenSucceeded = 33,
};

// The default action for an http, https or "mailto:" address: xdg-open with the address.
int ShellOpenDefault(const std::string& address);

// The system web browser for an http, https or "mailto:" address: the program that the first
// entry of the colon-separated $BROWSER names (taken as a program name, run with the address as
// its one argument; a "%s" in it is not filled in), or xdg-open when $BROWSER is unset or its
// first entry is empty.
int OpenInWebBrowser(const std::string& address);
