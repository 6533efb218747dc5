// COM-style interfaces as the browser's document object model speaks them: result codes,
// interface identifiers, reference-counted interface pointers and the queries between them.
// Only what the browser component and its callers use; there is no late binding, so IDispatch
// is the common ancestor of the document's interfaces and nothing more.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/base/Exceptions.h"

// ---------------------------------------------------------------------------------------------
// Result codes: negative values are failures.

using HRESULT = std::int32_t;
using DWORD = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr std::uint32_t ERROR_TIMEOUT = 1460;
// A system error number as a result code in the Win32 facility.
constexpr HRESULT HRESULT_FROM_WIN32(std::uint32_t code) {
    return code == 0 ? S_OK : static_cast<HRESULT>((code & 0xFFFFu) | 0x80070000u);
}

constexpr bool SUCCEEDED(HRESULT hr) {
    return hr >= 0;
}
constexpr bool FAILED(HRESULT hr) {
    return hr < 0;
}

// ---------------------------------------------------------------------------------------------
// Interface identifiers.

struct TGUID {
    std::uint32_t D1 = 0;
    std::uint16_t D2 = 0;
    std::uint16_t D3 = 0;
    std::uint8_t D4[8] = {};
    constexpr bool operator==(const TGUID&) const = default;
};

namespace guid_detail {
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
constexpr std::uint32_t Hex(std::string_view text, std::size_t at, std::size_t digits) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const int d = HexDigit(text[at + i]);
        if (d < 0) throw EConvertError("'" + std::string(text) + "' is not a valid GUID value");
        value = value * 16 + static_cast<std::uint32_t>(d);
    }
    return value;
}
} // namespace guid_detail

// Reads the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; other text raises
// EConvertError (and a constant that does not parse does not compile).
constexpr TGUID StringToGUID(std::string_view text) {
    using guid_detail::Hex;
    if (text.size() != 38 || text[0] != '{' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-' || text[37] != '}')
        throw EConvertError("'" + std::string(text) + "' is not a valid GUID value");
    TGUID g;
    g.D1 = Hex(text, 1, 8);
    g.D2 = static_cast<std::uint16_t>(Hex(text, 10, 4));
    g.D3 = static_cast<std::uint16_t>(Hex(text, 15, 4));
    g.D4[0] = static_cast<std::uint8_t>(Hex(text, 20, 2));
    g.D4[1] = static_cast<std::uint8_t>(Hex(text, 22, 2));
    for (int i = 0; i < 6; ++i)
        g.D4[2 + i] = static_cast<std::uint8_t>(Hex(text, 25 + 2 * static_cast<std::size_t>(i), 2));
    return g;
}

// The registry form, upper-case, with braces.
std::string GUIDToString(const TGUID& guid);

// ---------------------------------------------------------------------------------------------
// The root interfaces. Objects are freed by their last Release, never deleted by their users,
// hence the protected destructors.

class IUnknown {
public:
    static constexpr TGUID IID = StringToGUID("{00000000-0000-0000-C000-000000000046}");
    // On success *object holds a new reference to the asked interface; otherwise it is null.
    virtual HRESULT QueryInterface(const TGUID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

class IDispatch : public IUnknown {
public:
    static constexpr TGUID IID = StringToGUID("{00020400-0000-0000-C000-000000000046}");

protected:
    ~IDispatch() = default;
};

inline constexpr const TGUID& IID_IUnknown = IUnknown::IID;
inline constexpr const TGUID& IID_IDispatch = IDispatch::IID;

// ---------------------------------------------------------------------------------------------
// An interface reference that counts itself, as the class library's interface variables do:
// taking a pointer adds a reference, going out of scope releases it.

template <class T> class TComPtr {
public:
    TComPtr() = default;
    TComPtr(std::nullptr_t) {}
    TComPtr(T* p) : FPtr(p) {
        if (FPtr) FPtr->AddRef();
    }
    TComPtr(const TComPtr& other) : TComPtr(other.FPtr) {}
    TComPtr(TComPtr&& other) noexcept : FPtr(other.FPtr) { other.FPtr = nullptr; }
    template <class U>
    requires std::is_convertible_v<U*, T*> TComPtr(const TComPtr<U>& other)
        : TComPtr(static_cast<T*>(other.Get())) {}
    ~TComPtr() { Reset(); }

    TComPtr& operator=(TComPtr other) noexcept {
        std::swap(FPtr, other.FPtr);
        return *this;
    }

    // Takes over a reference that the caller already holds (what QueryInterface hands out).
    static TComPtr Attach(T* p) {
        TComPtr result;
        result.FPtr = p;
        return result;
    }

    T* Get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    void Reset() {
        if (T* p = FPtr) {
            FPtr = nullptr;
            p->Release();
        }
    }
    bool operator==(const TComPtr& other) const { return FPtr == other.FPtr; }

private:
    T* FPtr = nullptr;
};

// Asks source for the interface T (by T::IID). out is empty unless the answer is a success
// with an interface; an empty source answers E_POINTER.
template <class T, class S> HRESULT QueryTo(S* source, TComPtr<T>& out) {
    out.Reset();
    if (!source) return E_POINTER;
    void* object = nullptr;
    const HRESULT hr = source->QueryInterface(T::IID, &object);
    if (SUCCEEDED(hr) && object) out = TComPtr<T>::Attach(static_cast<T*>(object));
    return hr;
}
template <class T, class S> HRESULT QueryTo(const TComPtr<S>& source, TComPtr<T>& out) {
    return QueryTo(source.Get(), out);
}

// True when source offers T (an empty source offers nothing).
template <class T, class S> bool Supports(const TComPtr<S>& source, TComPtr<T>& out) {
    return SUCCEEDED(QueryTo(source.Get(), out)) && out;
}

// The class library's interface cast: an empty source gives an empty result, a source that
// lacks T raises EInterfaceNotSupported ("Interface not supported").
template <class T, class S> TComPtr<T> InterfaceCast(const TComPtr<S>& source) {
    TComPtr<T> out;
    if (!source) return out;
    if (!Supports(source, out)) throw EInterfaceNotSupported("Interface not supported");
    return out;
}

// ---------------------------------------------------------------------------------------------
// The implementation side: an object that offers the listed interfaces (each with its IID),
// IUnknown and IDispatch through the first of them, counts its references from zero (the
// first TComPtr takes the first) and frees itself with the last Release.

template <class First, class... Rest> class TComObject : public First, public Rest... {
public:
    HRESULT QueryInterface(const TGUID& iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid == IUnknown::IID) {
            *object = static_cast<IUnknown*>(static_cast<First*>(this));
        } else if (iid == First::IID) {
            *object = static_cast<First*>(this);
        } else {
            static_cast<void>(
                ((iid == Rest::IID ? (*object = static_cast<Rest*>(this), true) : false) || ...));
        }
        if constexpr (std::is_base_of_v<IDispatch, First>) {
            if (!*object && iid == IDispatch::IID)
                *object = static_cast<IDispatch*>(static_cast<First*>(this));
        }
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++FRefCount; }
    std::uint32_t Release() override {
        const std::uint32_t count = --FRefCount;
        if (count == 0) delete this;
        return count;
    }

protected:
    TComObject() = default;
    virtual ~TComObject() = default;

private:
    std::atomic<std::uint32_t> FRefCount{0};
};
