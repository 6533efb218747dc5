/*
 * Maps class names to their type information and answers lookups by name. DefineClassInfo holds
 * ClassInfoLock while it fills in a class, then calls RegisterClassInfo, which takes the
 * registry's own lock inside it; FindClass takes only the registry's lock. Member lookups walk the
 * Parent chain without locking.
 */
#include "platform/components/TypInfo.h"

#include <map>
#include <mutex>

namespace {

struct TClassRegistry {
    std::mutex Lock;
    // Keyed by the lower-case name, since class names are looked up without regard to case.
    std::map<std::string, const TClassInfo*> Classes;
};

// Built on first call, so registration works even during static initialisation.
TClassRegistry& Registry() {
    static TClassRegistry registry;
    return registry;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return r;
}

} // namespace

std::recursive_mutex& ClassInfoLock() {
    static std::recursive_mutex lock;
    return lock;
}

int TEnumInfo::ValueOf(const std::string& name) const {
    for (std::size_t i = 0; i < Names.size(); ++i)
        if (Names[i] == name) return static_cast<int>(i);
    return -1;
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        if (c == &other) return true;
    return false;
}

// The nearest class wins, so a redeclared property hides its ancestor's. The result points into
// the Properties vector, and adding properties later may invalidate it.
const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TPropInfo& p : c->Properties)
            if (SameText(p.Name, name)) return &p;
    return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(const std::string& name) const {
    for (const TClassInfo* c = this; c; c = c->Parent)
        for (const TMethodInfo& m : c->Methods)
            if (SameText(m.Name, name)) return &m;
    return nullptr;
}

const TClassInfo* FindClass(const std::string& name) {
    TClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    auto it = r.Classes.find(LowerCase(name));
    return it == r.Classes.end() ? nullptr : it->second;
}

void RegisterClassInfo(const TClassInfo& info) {
    TClassRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    // Stores the address, so info must outlive its entry. "TPanel" and "TPANEL" share the key
    // "tpanel": the second throws and the first stays.
    if (!r.Classes.emplace(LowerCase(info.Name), &info).second)
        throw EInvalidOperation("A class named " + info.Name + " is already registered");
}
