/*
 * Finds built-in resources by scanning ResourceTable; the first match wins. ResourceData turns an
 * empty result into an exception, while the picture loader hands it on.
 */
#include "resources/Resources.h"

#include <string>

#include "platform/graphics/Pictures.h"
#include "resources/ResourceTable.h"

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds only A to Z, whatever the locale; other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace

std::string_view FindResource(std::string_view name) {
    // A handful of resources: a scan is as quick as anything cleverer.
    for (std::size_t i = 0; i < ResourceCount; ++i)
        if (SameName(ResourceTable[i].Name, name))
            return {reinterpret_cast<const char*>(ResourceTable[i].Data), ResourceTable[i].Size};
    return {};
}

std::string_view ResourceData(std::string_view name) {
    const std::string_view data = FindResource(name);
    // An entry of size 0 also ends here, since its view is empty too.
    if (data.empty()) throw EResNotFound("Resource " + std::string(name) + " not found");
    return data;
}

void InstallPictureResources() {
    SetPictureResourceLoader([](const std::string& name) { return FindResource(name); });
}
