// The browser's document interfaces, as far as the program uses them: the browser object with
// its document, the HTML document with its body and style-sheet collection, and a style sheet's
// addRule. Every call answers a result code; a failure code leaves the out-arguments empty.
// The interface ids are the ones the document object model is known by.
#pragma once

#include <cstdint>
#include <string>

#include "platform/browser/ComObj.h"
#include "platform/browser/Variants.h"

// An element. The program calls nothing on it: it only asks the body for IHTMLElement2.
class IHTMLElement : public IDispatch {
public:
    static constexpr TGUID IID = StringToGUID("{3050F1FF-98B5-11CF-BB82-00AA00BDCE0B}");

protected:
    ~IHTMLElement() = default;
};

// The second element interface; being offered it tells that the body is a proper element.
class IHTMLElement2 : public IDispatch {
public:
    static constexpr TGUID IID = StringToGUID("{3050F434-98B5-11CF-BB82-00AA00BDCE0B}");

protected:
    ~IHTMLElement2() = default;
};

class IHTMLStyleSheet : public IDispatch {
public:
    static constexpr TGUID IID = StringToGUID("{3050F2E3-98B5-11CF-BB82-00AA00BDCE0B}");
    // Adds "selector { style }" at lIndex (-1: after the last rule) and answers where it went.
    virtual HRESULT addRule(const std::string& bstrSelector, const std::string& bstrStyle,
                            std::int32_t lIndex, std::int32_t& plNewIndex) = 0;

protected:
    ~IHTMLStyleSheet() = default;
};

class IHTMLStyleSheetsCollection : public IDispatch {
public:
    static constexpr TGUID IID = StringToGUID("{3050F37E-98B5-11CF-BB82-00AA00BDCE0B}");
    virtual HRESULT get_length(std::int32_t& p) = 0;
    // pvarIndex: the sheet's position as an integer variant; pvarResult: a variant holding the
    // sheet's dispatch interface. A position outside the collection answers E_INVALIDARG.
    virtual HRESULT item(const TVariant& pvarIndex, TVariant& pvarResult) = 0;

protected:
    ~IHTMLStyleSheetsCollection() = default;
};

class IHTMLDocument2 : public IDispatch {
public:
    static constexpr TGUID IID = StringToGUID("{332C4425-26CB-11D0-B483-00C04FD90119}");
    // A document without a body answers S_OK with an empty element.
    virtual HRESULT get_body(TComPtr<IHTMLElement>& p) = 0;
    virtual HRESULT get_styleSheets(TComPtr<IHTMLStyleSheetsCollection>& p) = 0;

protected:
    ~IHTMLDocument2() = default;
};

// The browser object: the component's default interface, and the pDisp of its events.
class IWebBrowser2 : public IDispatch {
public:
    static constexpr TGUID IID = StringToGUID("{D30C1661-CDAF-11D0-8A3E-00C04FC9E26E}");
    // The top-level document; S_OK with an empty interface while there is none. A document
    // that is not HTML (a picture, an XML document) does not offer IHTMLDocument2.
    virtual HRESULT get_Document(TComPtr<IDispatch>& p) = 0;
    virtual HRESULT get_LocationURL(std::string& p) = 0;

protected:
    ~IWebBrowser2() = default;
};

inline constexpr const TGUID& IID_IHTMLElement = IHTMLElement::IID;
inline constexpr const TGUID& IID_IHTMLElement2 = IHTMLElement2::IID;
inline constexpr const TGUID& IID_IHTMLStyleSheet = IHTMLStyleSheet::IID;
inline constexpr const TGUID& IID_IHTMLStyleSheetsCollection = IHTMLStyleSheetsCollection::IID;
inline constexpr const TGUID& IID_IHTMLDocument2 = IHTMLDocument2::IID;
inline constexpr const TGUID& IID_IWebBrowser2 = IWebBrowser2::IID;

// What was under the pointer when the page's context menu was asked for.
enum : DWORD {
    CONTEXT_MENU_DEFAULT = 0,
    CONTEXT_MENU_IMAGE = 1,
    CONTEXT_MENU_CONTROL = 2,
    CONTEXT_MENU_TABLE = 3,
    CONTEXT_MENU_TEXTSELECT = 4,
    CONTEXT_MENU_ANCHOR = 5,
    CONTEXT_MENU_UNKNOWN = 6,
};
