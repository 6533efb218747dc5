// Variants as the browser's events and document interfaces pass them: Empty (unassigned),
// Null, 32-bit integers, Booleans, strings (UTF-8) and dispatch interfaces. Conversions follow
// the class library: Empty reads as 0, False or the empty string; Null and interfaces convert to
// nothing else and raise EVariantError ("Could not convert variant of type (Null) into type
// (String)"); a string converts to a number or a Boolean only when it spells one.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/browser/ComObj.h"

using TVarType = std::uint16_t;
enum : TVarType {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varInteger = 0x0003,
    varDispatch = 0x0009,
    varBoolean = 0x000B,
    varString = 0x0100,
};

class TVariant {
public:
    // Empty: no value assigned.
    TVariant() = default;
    TVariant(std::int32_t value) : FValue(value) {}
    TVariant(bool value) : FValue(value) {}
    TVariant(const char* value) : FValue(std::string(value)) {}
    TVariant(std::string value) : FValue(std::move(value)) {}
    TVariant(IDispatch* value) : FValue(TComPtr<IDispatch>(value)) {}
    TVariant(TComPtr<IDispatch> value) : FValue(std::move(value)) {}
    // Any other pointer would silently become a Boolean; an interface must be passed as its
    // IDispatch.
    template <class T> TVariant(T*) = delete;

    static TVariant NullValue() {
        TVariant v;
        v.FValue = TNull{};
        return v;
    }

    TVarType VarType() const;
    bool IsNull() const { return std::holds_alternative<TNull>(FValue); }
    bool IsEmpty() const { return std::holds_alternative<std::monostate>(FValue); }

    std::int32_t AsInteger() const;
    bool AsBoolean() const;
    std::string AsString() const;
    // Only a dispatch interface converts (possibly an empty one); every other value raises.
    TComPtr<IDispatch> AsDispatch() const;

    // A value equals Null only when it is Null itself, and Empty equals Empty; otherwise both
    // sides compare as the first one's kind (numbers, Booleans, strings, interfaces by
    // identity), so a string that is not a number raises when compared with one.
    bool operator==(const TVariant& other) const;

private:
    struct TNull {
        bool operator==(const TNull&) const = default;
    };
    [[noreturn]] void CastError(TVarType to) const;

    std::variant<std::monostate, TNull, std::int32_t, bool, std::string, TComPtr<IDispatch>> FValue;
};

using OleVariant = TVariant;

inline TVariant Null() {
    return TVariant::NullValue();
}
inline TVariant Unassigned() {
    return TVariant();
}
inline bool VarIsNull(const TVariant& v) {
    return v.IsNull();
}
inline bool VarIsEmpty(const TVariant& v) {
    return v.IsEmpty();
}
// "Empty", "Null", "Integer", "Boolean", "String", "Dispatch".
std::string VarTypeAsText(TVarType type);
