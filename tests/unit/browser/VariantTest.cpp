/*
 * Pins down how a TVariant converts, compares and holds objects. Tables of values run through each
 * conversion, with two helpers turning the EVariantError of a refused one into a plain value that
 * can be compared. The remaining tests cover the wording of those errors, null against everything
 * else, comparison between kinds, and the lifetime of a held interface. No test needs a browser, a
 * display or another test to have run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/browser/Variants.h"

namespace {

// Adds nothing to the base, as the tests need only a non-null object with an identity of its own.
class TProbe : public TComObject<IDispatch> {};

// Turns a refused conversion into nullopt, so that a table can tell "converts to false" from
// "raises". Any other exception passes through and fails the test.
template <class T> std::optional<T> Try(const std::function<T()>& f) {
    try {
        return f();
    } catch (const EVariantError&) {
        return std::nullopt;
    }
}

// The text returned when nothing is raised matches no expected message, so a conversion that
// wrongly succeeds fails the comparison.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const EVariantError& e) {
        return e.Message();
    }
    return "(no error)";
}

} // namespace

TEST(Variant, ConversionsFollowTheClassLibrary) {
    struct TCase {
        const char* Name;
        TVariant Value;
        TVarType Type;
        std::optional<std::int32_t> Integer; // nullopt: raises EVariantError
        std::optional<bool> Boolean;
        std::optional<std::string> String;
    };
    // An empty pair of braces means that the conversion raises. True becomes -1 as an integer, yet
    // the text 'TRUE' converts only to a boolean. Blanks around ' -3 ' are ignored for the number
    // but kept in the string. '3000000000' is above the 32-bit limit of 2147483647 and is refused,
    // not wrapped.
    const TCase cases[] = {
        {"empty", TVariant(), varEmpty, 0, false, ""},
        {"null", Null(), varNull, {}, {}, {}},
        {"42", TVariant(42), varInteger, 42, true, "42"},
        {"0", TVariant(0), varInteger, 0, false, "0"},
        {"-7", TVariant(-7), varInteger, -7, true, "-7"},
        {"true", TVariant(true), varBoolean, -1, true, "True"},
        {"false", TVariant(false), varBoolean, 0, false, "False"},
        {"'12'", TVariant("12"), varString, 12, true, "12"},
        {"' -3 '", TVariant(" -3 "), varString, -3, true, " -3 "},
        {"'+5'", TVariant("+5"), varString, 5, true, "+5"},
        {"'TRUE'", TVariant("TRUE"), varString, {}, true, "TRUE"},
        {"'false'", TVariant("false"), varString, {}, false, "false"},
        {"'abc'", TVariant("abc"), varString, {}, {}, "abc"},
        {"''", TVariant(""), varString, {}, {}, ""},
        {"'3000000000'", TVariant("3000000000"), varString, {}, {}, "3000000000"},
        {"'12x'", TVariant("12x"), varString, {}, {}, "12x"},
        {"dispatch", TVariant(TComPtr<IDispatch>(new TProbe)), varDispatch, {}, {}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Value.VarType(), c.Type);
        EXPECT_EQ(Try<std::int32_t>([&] { return c.Value.AsInteger(); }), c.Integer);
        EXPECT_EQ(Try<bool>([&] { return c.Value.AsBoolean(); }), c.Boolean);
        EXPECT_EQ(Try<std::string>([&] { return c.Value.AsString(); }), c.String);
        // Every kind but the dispatch one must raise here, including empty, which converts to each
        // of the other three types.
        EXPECT_EQ(Try<bool>([&] { return static_cast<bool>(c.Value.AsDispatch()); }),
                  c.Type == varDispatch ? std::optional<bool>(true) : std::nullopt);
    }
}

TEST(Variant, ConversionErrorsNameBothTypes) {
    EXPECT_EQ(Message([] { Null().AsString(); }),
              "Could not convert variant of type (Null) into type (String)");
    EXPECT_EQ(Message([] { TVariant(3).AsDispatch(); }),
              "Could not convert variant of type (Integer) into type (Dispatch)");
    EXPECT_EQ(Message([] { TVariant().AsDispatch(); }),
              "Could not convert variant of type (Empty) into type (Dispatch)");
    // The message names the types even when it is the text itself that can't be read as a number.
    EXPECT_EQ(Message([] { TVariant("abc").AsInteger(); }),
              "Could not convert variant of type (String) into type (Integer)");
    EXPECT_EQ(Message([] { TVariant(TComPtr<IDispatch>(new TProbe)).AsBoolean(); }),
              "Could not convert variant of type (Dispatch) into type (Boolean)");
}

TEST(Variant, OnlyNullEqualsNull) {
    // These are the values most easily taken for null: unassigned, zero, false, empty text and a
    // null interface. Each is tried on both sides, since comparison otherwise depends on which
    // side comes first.
    const TVariant values[] = {TVariant(), TVariant(0), TVariant(false), TVariant(""),
                               TVariant(TComPtr<IDispatch>())};
    EXPECT_TRUE(Null() == Null());
    EXPECT_TRUE(VarIsNull(Null()));
    for (const TVariant& v : values) {
        SCOPED_TRACE(VarTypeAsText(v.VarType()));
        EXPECT_FALSE(v == Null());
        EXPECT_FALSE(Null() == v);
        EXPECT_FALSE(VarIsNull(v));
    }
    EXPECT_TRUE(VarIsEmpty(Unassigned()));
    EXPECT_FALSE(VarIsEmpty(TVariant("")));
}

TEST(Variant, ComparisonTakesTheFirstSidesKind) {
    TComPtr<IDispatch> one(new TProbe);
    TComPtr<IDispatch> two(new TProbe);
    struct TCase {
        TVariant A, B;
        bool Equal;
    };
    // The second value is converted to the kind of the first. "01" against 1 compares the texts
    // "01" and "1", so they differ, while 1 against "1" compares numbers. With 2 against true,
    // true becomes -1 and they differ. An empty value counts as 0, false or "" to suit the other
    // side.
    const TCase cases[] = {
        {TVariant(), TVariant(), true},
        {TVariant(), TVariant(0), true},
        {TVariant(1), TVariant(), false},
        {TVariant(), TVariant(""), true},
        {TVariant(false), TVariant(), true},
        {TVariant(1), TVariant("1"), true},
        {TVariant("1"), TVariant(1), true},
        {TVariant("01"), TVariant(1), false},
        {TVariant(true), TVariant(-1), true},
        {TVariant(-1), TVariant(true), true},
        {TVariant(2), TVariant(true), false},
        {TVariant("abc"), TVariant("abc"), true},
        {TVariant("abc"), TVariant("ABC"), false},
        {TVariant(one), TVariant(one), true},
        {TVariant(one), TVariant(two), false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i);
        EXPECT_EQ(cases[i].A == cases[i].B, cases[i].Equal);
    }
    // When the second value can't be converted, the comparison raises instead of answering false,
    // so callers must know the kinds before comparing.
    EXPECT_THROW((void)(TVariant(1) == TVariant("abc")), EVariantError);
    EXPECT_THROW((void)(TVariant(one) == TVariant(1)), EVariantError);
}

TEST(Variant, HoldsItsInterfaceReference) {
    struct TCounted : TComObject<IDispatch> {
        // The flag is held by reference and written by the destructor, so it must outlive each
        // variant that holds the object; that is why it is declared outside the block below.
        explicit TCounted(bool& freed) : Freed(freed) {}
        ~TCounted() override { Freed = true; }
        bool& Freed;
    };
    bool freed = false;
    {
        TVariant outer;
        {
            // The inner block ends the first holder's life, which leaves outer with the only
            // reference.
            TVariant v(TComPtr<IDispatch>(new TCounted(freed)));
            outer = v;
        }
        EXPECT_FALSE(freed) << "a copy keeps the object";
        outer = TVariant(5);
        EXPECT_TRUE(freed) << "overwriting the last copy releases it";
    }
}
