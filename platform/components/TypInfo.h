// Run-time type information: a registry of classes by name (with their factories and
// parents) and of each class's published properties and handler methods, which the form
// reader uses to build objects from a form description. Registration stands next to the
// class it describes:
//
//   KESTAVO_DEFINE_CLASS(TPanel, TCustomPanel, [](auto& c) {
//       c.Factory();
//       c.Integer("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth);
//       c.Event<TNotifyEvent>("OnResize", &TPanel::SetOnResize);
//   })
//
// A class becomes known by name the first time its StaticClassInfo() runs; each layer has a
// Register...Classes() function that touches all of its classes once at start-up.
#pragma once

#include <algorithm>
#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/base/Colors.h"
#include "platform/components/Classes.h"

// ---------------------------------------------------------------------------------------------
// Enumerations and sets, registered once with their value names.

struct TEnumInfo {
    std::string TypeName;
    std::vector<std::string> Names; // value i has the name Names[i]
    // The value of a name (exact match), or -1.
    int ValueOf(const std::string& name) const;
};

// Specialised for each published enumeration with KESTAVO_ENUM.
template <class E> struct TEnumTraits;

#define KESTAVO_ENUM(E, typeName, ...)                                                             \
    template <> struct TEnumTraits<E> {                                                            \
        static const TEnumInfo& Info() {                                                           \
            static const TEnumInfo info{typeName, {__VA_ARGS__}};                                  \
            return info;                                                                           \
        }                                                                                          \
    };

// A set of values of an enumeration with at most 32 values: bit i holds value i.
template <class E> class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> values) {
        for (E v : values) Include(v);
    }
    static constexpr TSet FromBits(std::uint32_t bits) {
        TSet s;
        s.FBits = bits;
        return s;
    }
    constexpr std::uint32_t Bits() const { return FBits; }
    constexpr bool Contains(E v) const { return (FBits >> static_cast<int>(v)) & 1u; }
    constexpr TSet& Include(E v) {
        FBits |= 1u << static_cast<int>(v);
        return *this;
    }
    constexpr TSet& Exclude(E v) {
        FBits &= ~(1u << static_cast<int>(v));
        return *this;
    }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
    constexpr bool operator==(const TSet&) const = default;

private:
    std::uint32_t FBits = 0;
};

// ---------------------------------------------------------------------------------------------
// Properties.

enum class TTypeKind {
    Integer,     // int
    Boolean,     // bool
    String,      // std::string (UTF-8)
    Enumeration, // a KESTAVO_ENUM type, stored by value name
    Set,         // TSet<E>, stored as [name, name]
    Color,       // TColor, stored by colour name or number
    Class,       // a nested persistent object (Font, Constraints): its own properties are set
    Component,   // a reference to another component of the form, resolved after reading
    Method,      // an event, bound by the name of a published method of the root
    Strings,     // a list of strings, stored as ('a' 'b')
};

class TPropInfo {
public:
    std::string Name;
    TTypeKind Kind = TTypeKind::Integer;
    const TEnumInfo* EnumType = nullptr; // Enumeration, Set
    // Component: the class the referenced one must derive from.
    const TClassInfo* RefClass = nullptr;
    std::string EventType; // Method: a readable name of the event's type
    // Integer: the values the property's type can hold; the reader refuses others.
    // Integer: names that stand for values (charsets written as DEFAULT_CHARSET).
    std::function<bool(const std::string&, int&)> IdentToInt;
    std::int64_t MinValue = std::numeric_limits<std::int32_t>::min();
    std::int64_t MaxValue = std::numeric_limits<std::int32_t>::max();

    // Integer, Boolean (0/1), Enumeration (value), Set (bits), Color.
    std::function<std::int64_t(const TPersistent*)> GetOrdinal;
    std::function<void(TPersistent*, std::int64_t)> SetOrdinal;
    std::function<std::string(const TPersistent*)> GetString;
    std::function<void(TPersistent*, const std::string&)> SetString;
    std::function<TPersistent*(TPersistent*)> GetObject; // Class
    std::function<TComponent*(const TPersistent*)> GetComponent;
    std::function<void(TPersistent*, TComponent*)> SetComponent;
    // Method: the value is a std::any holding the event's std::function type; a handler of
    // another type makes the setter throw EReadError.
    std::function<void(TPersistent*, const std::any&)> SetMethod;
    std::function<void(TPersistent*, const std::vector<std::string>&)> SetStrings;
};

// A published method of a class, which binds itself to an instance as an event value
// (std::any holding the std::function of the method's signature).
struct TMethodInfo {
    std::string Name;
    std::function<std::any(TPersistent*)> Bind;
};

class TClassInfo {
public:
    std::string Name;
    const TClassInfo* Parent = nullptr;
    // Creates an instance with an owner; empty for classes that cannot be created by name.
    std::function<TComponent*(TComponent*)> Create;
    std::vector<TPropInfo> Properties;
    std::vector<TMethodInfo> Methods;

    bool InheritsFrom(const TClassInfo& other) const;
    // Searches this class and then its ancestors; names compare without regard to case.
    const TPropInfo* FindProperty(const std::string& name) const;
    const TMethodInfo* FindMethod(const std::string& name) const;
};

// The class registered under a name (case-insensitive), or nullptr.
const TClassInfo* FindClass(const std::string& name);
// Adds a class to the registry; a second class under the same name raises EInvalidOperation.
void RegisterClassInfo(const TClassInfo& info);

// ---------------------------------------------------------------------------------------------
// Registration helper used inside KESTAVO_DEFINE_CLASS.

template <class T> class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}

    // Makes the class creatable by name: T must have a constructor T(TComponent* owner).
    TClassBuilder& Factory() {
        FInfo.Create = [](TComponent* owner) -> TComponent* { return new T(owner); };
        return *this;
    }

    template <class G, class S> TClassBuilder& Integer(const char* name, G get, S set) {
        return Ordinal(name, TTypeKind::Integer, get, set);
    }
    // An integer whose values may also be written by name; identToInt answers false for a
    // name it does not know.
    template <class G, class S>
    TClassBuilder& Integer(const char* name, G get, S set,
                           bool (*identToInt)(const std::string&, int&)) {
        Ordinal(name, TTypeKind::Integer, get, set);
        FInfo.Properties.back().IdentToInt = identToInt;
        return *this;
    }
    template <class G, class S> TClassBuilder& Boolean(const char* name, G get, S set) {
        return Ordinal(name, TTypeKind::Boolean, get, set);
    }
    template <class G, class S> TClassBuilder& Color(const char* name, G get, S set) {
        return Ordinal(name, TTypeKind::Color, get, set);
    }
    template <class G, class S> TClassBuilder& Enum(const char* name, G get, S set) {
        using E = std::decay_t<std::invoke_result_t<G, const T*>>;
        TPropInfo& p = Ordinal(name, TTypeKind::Enumeration, get, set).FInfo.Properties.back();
        p.EnumType = &TEnumTraits<E>::Info();
        return *this;
    }
    template <class E, class G, class S> TClassBuilder& Set(const char* name, G get, S set) {
        TPropInfo p;
        p.Name = name;
        p.Kind = TTypeKind::Set;
        p.EnumType = &TEnumTraits<E>::Info();
        p.GetOrdinal = [get](const TPersistent* o) -> std::int64_t {
            return std::invoke(get, static_cast<const T*>(o)).Bits();
        };
        p.SetOrdinal = [set](TPersistent* o, std::int64_t v) {
            std::invoke(set, static_cast<T*>(o), TSet<E>::FromBits(static_cast<std::uint32_t>(v)));
        };
        FInfo.Properties.push_back(std::move(p));
        return *this;
    }
    template <class G, class S> TClassBuilder& String(const char* name, G get, S set) {
        TPropInfo p;
        p.Name = name;
        p.Kind = TTypeKind::String;
        p.GetString = [get](const TPersistent* o) -> std::string {
            return std::invoke(get, static_cast<const T*>(o));
        };
        p.SetString = [set](TPersistent* o, const std::string& v) {
            std::invoke(set, static_cast<T*>(o), v);
        };
        FInfo.Properties.push_back(std::move(p));
        return *this;
    }
    // A nested object that the class owns (Font, Constraints); get returns a pointer to it.
    template <class G> TClassBuilder& Object(const char* name, G get) {
        TPropInfo p;
        p.Name = name;
        p.Kind = TTypeKind::Class;
        p.GetObject = [get](TPersistent* o) -> TPersistent* {
            return std::invoke(get, static_cast<T*>(o));
        };
        FInfo.Properties.push_back(std::move(p));
        return *this;
    }
    // A reference to another component of class R (or derived from it).
    template <class R, class G, class S> TClassBuilder& Component(const char* name, G get, S set) {
        TPropInfo p;
        p.Name = name;
        p.Kind = TTypeKind::Component;
        p.RefClass = &R::StaticClassInfo();
        p.GetComponent = [get](const TPersistent* o) -> TComponent* {
            return std::invoke(get, static_cast<const T*>(o));
        };
        p.SetComponent = [set](TPersistent* o, TComponent* v) {
            std::invoke(set, static_cast<T*>(o), static_cast<R*>(v));
        };
        FInfo.Properties.push_back(std::move(p));
        return *this;
    }
    // An event of type Ev (a std::function type); set stores it.
    template <class Ev, class S> TClassBuilder& Event(const char* name, S set) {
        TPropInfo p;
        p.Name = name;
        p.Kind = TTypeKind::Method;
        p.EventType = typeid(Ev).name();
        p.SetMethod = [set, name = std::string(name)](TPersistent* o, const std::any& v) {
            const Ev* ev = std::any_cast<Ev>(&v);
            if (!ev) throw EReadError("Handler of the wrong type for event " + name);
            std::invoke(set, static_cast<T*>(o), *ev);
        };
        FInfo.Properties.push_back(std::move(p));
        return *this;
    }
    template <class S> TClassBuilder& Strings(const char* name, S set) {
        TPropInfo p;
        p.Name = name;
        p.Kind = TTypeKind::Strings;
        p.SetStrings = [set](TPersistent* o, const std::vector<std::string>& v) {
            std::invoke(set, static_cast<T*>(o), v);
        };
        FInfo.Properties.push_back(std::move(p));
        return *this;
    }
    // A published handler method void T::M(Args...), bound as std::function<void(Args...)>.
    template <class... Args> TClassBuilder& Method(const char* name, void (T::*m)(Args...)) {
        FInfo.Methods.push_back(
            TMethodInfo{name, [m](TPersistent* o) -> std::any {
                            T* self = static_cast<T*>(o);
                            return std::function<void(Args...)>(
                                [self, m](Args... a) { (self->*m)(std::forward<Args>(a)...); });
                        }});
        return *this;
    }

private:
    template <class G, class S>
    TClassBuilder& Ordinal(const char* name, TTypeKind kind, G get, S set) {
        TPropInfo p;
        p.Name = name;
        p.Kind = kind;
        p.GetOrdinal = [get](const TPersistent* o) -> std::int64_t {
            return static_cast<std::int64_t>(std::invoke(get, static_cast<const T*>(o)));
        };
        using Arg = std::decay_t<std::invoke_result_t<G, const T*>>;
        if constexpr (std::is_integral_v<Arg>) {
            p.MinValue = static_cast<std::int64_t>(std::numeric_limits<Arg>::min());
            p.MaxValue = static_cast<std::int64_t>(std::min<std::uint64_t>(
                std::numeric_limits<Arg>::max(), std::numeric_limits<std::int64_t>::max()));
        }
        p.SetOrdinal = [set](TPersistent* o, std::int64_t v) {
            std::invoke(set, static_cast<T*>(o), static_cast<Arg>(v));
        };
        FInfo.Properties.push_back(std::move(p));
        return *this;
    }

    TClassInfo& FInfo;
};

// Held while a class's information is built; recursive, since building one class touches its
// parent and the classes its reference properties name.
std::recursive_mutex& ClassInfoLock();

// Builds a class's information on its first use. Classes may refer to each other (a page names
// its page control, the control its active page): a class asked for while it is being built
// hands out its information as it stands, which is all a reference property keeps (the address).
template <class T, class Body>
const TClassInfo& DefineClassInfo(TClassInfo& ci, std::atomic<bool>& ready, const char* name,
                                  const TClassInfo& (*parent)(), Body body) {
    if (ready.load(std::memory_order_acquire)) return ci;
    std::lock_guard guard(ClassInfoLock());
    if (!ci.Name.empty()) return ci;
    ci.Name = name;
    ci.Parent = &parent();
    TClassBuilder<T> builder(ci);
    body(builder);
    RegisterClassInfo(ci);
    ready.store(true, std::memory_order_release);
    return ci;
}

// Defines T::StaticClassInfo(): builds the class's information once, with ParentT as its
// parent class, runs the registration body and enters the class in the registry.
#define KESTAVO_DEFINE_CLASS(T, ParentT, ...)                                                      \
    const TClassInfo& T::StaticClassInfo() {                                                       \
        static TClassInfo ci;                                                                      \
        static std::atomic<bool> ready{false};                                                     \
        return DefineClassInfo<T>(ci, ready, #T, &ParentT::StaticClassInfo, __VA_ARGS__);          \
    }
