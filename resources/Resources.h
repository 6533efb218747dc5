// The program's built-in resources: its form descriptions and its pictures, compiled into it
// and found by name, the file's name without its extension ("frmMain", "gallery"), compared
// without regard to case.
#pragma once

#include <string_view>

#include "platform/base/Exceptions.h"

// A resource the program asks for by name is not built into it.
class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// The bytes of the named resource, valid for the whole run; empty when there is none.
std::string_view FindResource(std::string_view name);
// The bytes of the named resource; EResNotFound ("Resource NAME not found") when there is none.
std::string_view ResourceData(std::string_view name);

// Makes the pictures that form descriptions name (Picture.ResourceName, PngImages) come from
// these resources. The program calls it once, before it reads any form.
void InstallPictureResources();
