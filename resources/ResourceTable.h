// The table of built-in resources that the build generates from the files in forms/ and
// pictures/ (see CMakeLists.txt); only Resources.cpp reads it.
#pragma once

#include <cstddef>

struct TResourceEntry {
    const char* Name;
    const unsigned char* Data;
    std::size_t Size;
};

extern const TResourceEntry ResourceTable[];
extern const std::size_t ResourceCount;
