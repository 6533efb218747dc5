/*
 * Checks the reference-counted object base through a small class that offers two interfaces, along
 * with identifier parsing and the conversion of result codes into errors. A new object goes
 * straight into a smart pointer; QueryTo, Supports and InterfaceCast then obtain further
 * interfaces, and each pointer obtained keeps the object alive. The object's destructor raises a
 * counter owned by the test, which shows exactly when the last reference went.
 */
#include <gtest/gtest.h>

#include "platform/browser/MSHTML.h"

namespace {

class IFirst : public IDispatch {
public:
    // The identifier is parsed at compile time, so malformed text here would stop the build
    // instead of raising at run time.
    static constexpr TGUID IID = StringToGUID("{11111111-2222-3333-4444-555555555555}");
    virtual int First() = 0;

protected:
    // The protected destructor keeps holders of an interface pointer from deleting the object
    // directly; they have to give up their reference instead.
    ~IFirst() = default;
};

class ISecond : public IDispatch {
public:
    static constexpr TGUID IID = StringToGUID("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
    virtual int Second() = 0;

protected:
    ~ISecond() = default;
};

class TBoth : public TComObject<IFirst, ISecond> {
public:
    // The counter is held by reference and written in the destructor, so it must outlive the
    // object. The tests declare it before their smart pointers for that reason.
    explicit TBoth(int& frees) : FFrees(frees) {}
    ~TBoth() override { ++FFrees; }
    int First() override { return 1; }
    int Second() override { return 2; }

private:
    int& FFrees;
};

} // namespace

TEST(Guid, ParsesAndPrintsTheRegistryForm) {
    constexpr TGUID doc = IID_IHTMLDocument2;
    EXPECT_EQ(doc.D1, 0x332C4425u);
    EXPECT_EQ(doc.D2, 0x26CBu);
    EXPECT_EQ(doc.D3, 0x11D0u);
    const std::uint8_t tail[8] = {0xB4, 0x83, 0x00, 0xC0, 0x4F, 0xD9, 0x01, 0x19};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(doc.D4[i], tail[i]) << i;

    const char* ids[] = {
        "{332C4425-26CB-11D0-B483-00C04FD90119}", "{3050F434-98B5-11CF-BB82-00AA00BDCE0B}",
        "{3050F37E-98B5-11CF-BB82-00AA00BDCE0B}", "{3050F2E3-98B5-11CF-BB82-00AA00BDCE0B}"};
    const TGUID* known[] = {&IID_IHTMLDocument2, &IID_IHTMLElement2,
                            &IID_IHTMLStyleSheetsCollection, &IID_IHTMLStyleSheet};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GUIDToString(StringToGUID(ids[i])), ids[i]);
        EXPECT_EQ(StringToGUID(ids[i]), *known[i]) << ids[i];
    }
    // Lower-case digits are accepted on input, but printing gives upper case.
    EXPECT_EQ(GUIDToString(StringToGUID("{3050f2e3-98b5-11cf-bb82-00aa00bdce0b}")),
              "{3050F2E3-98B5-11CF-BB82-00AA00BDCE0B}");
}

TEST(Guid, MalformedTextRaises) {
    // In order: no braces, a missing last dash, a G that is no hex digit, one digit too few, and
    // empty text.
    for (const char* text :
         {"332C4425-26CB-11D0-B483-00C04FD90119", "{332C4425-26CB-11D0-B48300C04FD90119}",
          "{332C4425-26CB-11D0-B483-00C04FD9011G}", "{332C4425-26CB-11D0-B483-00C04FD9011}", ""})
        EXPECT_THROW(StringToGUID(text), EConvertError) << text;
}

TEST(ComObject, AnswersEachOfItsInterfacesWithOneIdentity) {
    int frees = 0;
    TComPtr<IFirst> first(new TBoth(frees));
    TComPtr<ISecond> second;
    ASSERT_EQ(QueryTo(first, second), S_OK);
    EXPECT_EQ(second->Second(), 2);
    TComPtr<IFirst> back;
    ASSERT_EQ(QueryTo(second, back), S_OK);
    EXPECT_EQ(back->First(), 1);

    // IUnknown is the object's identity, whichever interface it is asked through.
    TComPtr<IUnknown> a, b;
    ASSERT_EQ(QueryTo(first, a), S_OK);
    ASSERT_EQ(QueryTo(second, b), S_OK);
    EXPECT_EQ(a.Get(), b.Get());
    TComPtr<IDispatch> dispatch;
    // Both interfaces derive from IDispatch, so the object contains two of them and the query has
    // to settle on one.
    EXPECT_EQ(QueryTo(second, dispatch), S_OK);

    TComPtr<IHTMLDocument2> none;
    EXPECT_EQ(QueryTo(first, none), E_NOINTERFACE);
    EXPECT_FALSE(none);
    // The pointer starts out non-null so that the check below proves a failed query clears it.
    void* raw = &frees;
    EXPECT_EQ(first->QueryInterface(IID_IHTMLDocument2, &raw), E_NOINTERFACE);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(frees, 0);
}

TEST(ComObject, LastReferenceFreesIt) {
    int frees = 0;
    TComPtr<ISecond> kept;
    {
        TComPtr<IFirst> first(new TBoth(frees));
        TComPtr<IFirst> copy = first;
        TComPtr<IFirst> moved = std::move(copy);
        EXPECT_FALSE(copy);
        // This takes a reference through the second interface. Once the block ends, it is the only
        // one left, since the copy was emptied by the move.
        ASSERT_TRUE(Supports(moved, kept));
        first.Reset();
    }
    EXPECT_EQ(frees, 0) << "the other interface still holds the object";
    kept = nullptr;
    EXPECT_EQ(frees, 1);
}

TEST(ComObject, InterfaceCastRaisesOnlyForAMissingInterface) {
    int frees = 0;
    TComPtr<IFirst> first(new TBoth(frees));
    EXPECT_TRUE(InterfaceCast<ISecond>(first));
    // An empty pointer casts to an empty pointer without raising; only a live object that lacks
    // the interface raises.
    EXPECT_FALSE(InterfaceCast<ISecond>(TComPtr<IFirst>()));
    try {
        InterfaceCast<IHTMLStyleSheet>(first);
        ADD_FAILURE() << "no error";
    } catch (const EInterfaceNotSupported& e) {
        EXPECT_EQ(e.Message(), "Interface not supported");
    }
    TComPtr<ISecond> out;
    // QueryTo, by contrast, reports a null source as E_POINTER.
    EXPECT_EQ(QueryTo(static_cast<IFirst*>(nullptr), out), E_POINTER);
}

TEST(ComObject, FailureCodesBecomeOleErrorsWithTheSystemsText) {
    struct TCase {
        HRESULT Code;
        const char* Text;
    };
    // The texts are compared whole, so they must come without a closing full stop or line break.
    // The last case wraps a plain Win32 error number in a result code.
    const TCase cases[] = {{E_FAIL, "Unspecified error"},
                           {E_NOINTERFACE, "No such interface supported"},
                           {E_NOTIMPL, "Not implemented"},
                           {E_ACCESSDENIED, "Access is denied"},
                           {E_INVALIDARG, "The parameter is incorrect"},
                           {HRESULT_FROM_WIN32(ERROR_TIMEOUT),
                            "This operation returned because the timeout period expired"}};
    for (const TCase& c : cases) {
        try {
            OleCheck(c.Code);
            ADD_FAILURE() << c.Text;
        } catch (const EOleError& e) {
            EXPECT_EQ(e.Message(), c.Text);
            EXPECT_EQ(e.ErrorCode(), c.Code);
        }
    }
    EXPECT_NO_THROW(OleCheck(S_OK));
    EXPECT_NO_THROW(OleCheck(S_FALSE));
}
