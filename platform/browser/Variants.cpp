/*
 * Converts a variant's stored value to an integer, Boolean, string or interface, and compares two
 * variants. Each conversion tries the stored alternatives it accepts and ends in CastError, which
 * throws, when none fits. Comparison picks one side's kind and runs both sides through that kind's
 * conversion, so it can throw as well. Text is read by helpers that drop surrounding blanks, and a
 * number has to fill the whole text.
 */
#include "platform/browser/Variants.h"

#include <cctype>
#include <charconv>

namespace {

std::string Trimmed(const std::string& s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// from_chars takes no leading '+', so it is skipped here. The trimmed text must be used up
// completely: " +42 " gives 42, while "42px", "" and "3000000000", which overflows 32 bits, give
// false.
bool ParseInteger(const std::string& text, std::int32_t& value) {
    const std::string t = Trimmed(text);
    const char* first = t.data();
    const char* last = t.data() + t.size();
    if (first != last && *first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, last, value);
    return first != last && ec == std::errc() && end == last;
}

bool SameTextAscii(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    // Both texts must end together: "tru" stops at i = 3 with 'e' left in b, so it differs from
    // "true".
    return i == a.size() && !b[i];
}

} // namespace

std::string VarTypeAsText(TVarType type) {
    switch (type) {
    case varEmpty:
        return "Empty";
    case varNull:
        return "Null";
    case varInteger:
        return "Integer";
    case varBoolean:
        return "Boolean";
    case varString:
        return "String";
    case varDispatch:
        return "Dispatch";
    default:
        return "Unknown";
    }
}

TVarType TVariant::VarType() const {
    // The cases follow the order of the alternatives in FValue; reordering those means changing
    // this switch too.
    switch (FValue.index()) {
    case 0:
        return varEmpty;
    case 1:
        return varNull;
    case 2:
        return varInteger;
    case 3:
        return varBoolean;
    case 4:
        return varString;
    default:
        return varDispatch;
    }
}

void TVariant::CastError(TVarType to) const {
    throw EVariantError("Could not convert variant of type (" + VarTypeAsText(VarType()) +
                        ") into type (" + VarTypeAsText(to) + ")");
}

std::int32_t TVariant::AsInteger() const {
    if (IsEmpty()) return 0;
    if (const auto* i = std::get_if<std::int32_t>(&FValue)) return *i;
    // True reads as -1, not 1.
    if (const auto* b = std::get_if<bool>(&FValue)) return *b ? -1 : 0;
    if (const auto* s = std::get_if<std::string>(&FValue)) {
        std::int32_t value = 0;
        if (ParseInteger(*s, value)) return value;
    }
    CastError(varInteger);
}

bool TVariant::AsBoolean() const {
    if (IsEmpty()) return false;
    if (const auto* b = std::get_if<bool>(&FValue)) return *b;
    if (const auto* i = std::get_if<std::int32_t>(&FValue)) return *i != 0;
    if (const auto* s = std::get_if<std::string>(&FValue)) {
        const std::string t = Trimmed(*s);
        if (SameTextAscii(t, "true")) return true;
        if (SameTextAscii(t, "false")) return false;
        std::int32_t value = 0;
        // A spelled number counts by its value: "0" is false and "-2" is true, while "yes" ends in
        // CastError.
        if (ParseInteger(t, value)) return value != 0;
    }
    CastError(varBoolean);
}

std::string TVariant::AsString() const {
    if (IsEmpty()) return {};
    if (const auto* s = std::get_if<std::string>(&FValue)) return *s;
    if (const auto* i = std::get_if<std::int32_t>(&FValue)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&FValue)) return *b ? "True" : "False";
    CastError(varString);
}

TComPtr<IDispatch> TVariant::AsDispatch() const {
    if (const auto* d = std::get_if<TComPtr<IDispatch>>(&FValue)) return *d;
    CastError(varDispatch);
}

bool TVariant::operator==(const TVariant& other) const {
    // Null is settled first because the conversions below throw on it.
    if (IsNull() || other.IsNull()) return IsNull() && other.IsNull();
    // With both sides Empty there is no kind to borrow, and the default branch would throw in
    // AsDispatch.
    if (IsEmpty() && other.IsEmpty()) return true;
    // Empty takes the other side's kind, so that it reads as 0, False or "".
    const TVariant& kind = IsEmpty() ? other : *this;
    // The left side's kind decides, so order matters: True == 5 compares as Booleans and holds,
    // while 5 == True compares 5 with -1 and does not.
    switch (kind.VarType()) {
    case varInteger:
        return AsInteger() == other.AsInteger();
    case varBoolean:
        return AsBoolean() == other.AsBoolean();
    case varString:
        return AsString() == other.AsString();
    default:
        return AsDispatch() == other.AsDispatch();
    }
}
