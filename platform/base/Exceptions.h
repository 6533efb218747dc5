// The class library's error classes. Every error carries its message text; handlers
// that must go on whatever happens catch Exception (or everything) and discard it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : FMessage(std::move(message)) {}
    const std::string& Message() const { return FMessage; }
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    std::string FMessage;
};

#define KESTAVO_EXCEPTION(Name, Base)                                                               \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };

KESTAVO_EXCEPTION(EInvalidGraphic, Exception)
KESTAVO_EXCEPTION(EInvalidOperation, Exception)
KESTAVO_EXCEPTION(EListError, Exception)
KESTAVO_EXCEPTION(EConvertError, Exception)
KESTAVO_EXCEPTION(EReadError, Exception)
KESTAVO_EXCEPTION(EVariantError, Exception)
KESTAVO_EXCEPTION(EInterfaceNotSupported, Exception)
KESTAVO_EXCEPTION(EOutOfResources, Exception)
KESTAVO_EXCEPTION(EThread, Exception)

#undef KESTAVO_EXCEPTION

// A failed call on a COM-style interface: the failure code and the system's text for it.
class EOleError : public Exception {
public:
    EOleError(std::string message, std::int32_t errorCode)
        : Exception(std::move(message)), FErrorCode(errorCode) {}
    std::int32_t ErrorCode() const { return FErrorCode; }

private:
    std::int32_t FErrorCode;
};

// The message text of a failure code, as the system words it ("Unspecified error" for E_FAIL).
std::string SysErrorMessage(std::int32_t code);

// Raises EOleError for a failure code (negative); success codes return quietly.
void OleCheck(std::int32_t result);
