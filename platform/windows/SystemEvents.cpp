#include "platform/windows/SystemEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

struct TEntry {
    int Id;
    TSystemEventListener Listener;
};

std::vector<TEntry>& Listeners() {
    static std::vector<TEntry> listeners;
    return listeners;
}

} // namespace

int AddSystemEventListener(TSystemEventListener listener) {
    static int lastId = 0;
    Listeners().push_back({++lastId, std::move(listener)});
    return lastId;
}

void RemoveSystemEventListener(int id) {
    auto& listeners = Listeners();
    std::erase_if(listeners, [id](const TEntry& e) { return e.Id == id; });
}

void NotifySystemEvent(TSystemEvent event) {
    // A listener may add or remove listeners while it runs: call a copy, and only those that
    // are still there.
    const std::vector<TEntry> snapshot = Listeners();
    for (const TEntry& entry : snapshot) {
        const auto& now = Listeners();
        const bool present =
            std::any_of(now.begin(), now.end(), [&](const TEntry& e) { return e.Id == entry.Id; });
        if (present) entry.Listener(event);
    }
}
