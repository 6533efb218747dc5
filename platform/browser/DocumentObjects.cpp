/*
 * Answers the document interfaces by turning their calls into engine calls that carry a document
 * id and, for a sheet, its index. MakeDocumentObject picks the object for a top-level document;
 * from an HTML document callers go on to the body or to the style-sheet collection, and from there
 * to a sheet. The document, the collection and its sheets share one TEngineLink and read its
 * Engine pointer anew in each call, so clearing that one pointer makes them answer E_FAIL.
 */
#include "platform/browser/DocumentObjects.h"

namespace {

using TLink = std::shared_ptr<TEngineLink>;

// A document that is not HTML: it offers IDispatch and nothing the program asks for.
class TOtherDocument : public TComObject<IDispatch> {};

// IUnknown and IDispatch are both answered through IHTMLElement, the first base.
class TBodyElement : public TComObject<IHTMLElement, IHTMLElement2> {};

class TStyleSheet : public TComObject<IHTMLStyleSheet> {
public:
    TStyleSheet(TLink link, TDocumentId document, int index)
        : FLink(std::move(link)), FDocument(document), FIndex(index) {}

    HRESULT addRule(const std::string& bstrSelector, const std::string& bstrStyle,
                    std::int32_t lIndex, std::int32_t& plNewIndex) override {
        // A failure leaves 0 here, which is also a valid position: callers must go by the result
        // code.
        plNewIndex = 0;
        if (!FLink->Engine) return E_FAIL;
        int newIndex = 0;
        const HRESULT hr =
            FLink->Engine->AddRule(FDocument, FIndex, bstrSelector, bstrStyle, lIndex, newIndex);
        if (SUCCEEDED(hr)) plNewIndex = newIndex;
        return hr;
    }

private:
    TLink FLink;
    TDocumentId FDocument;
    int FIndex;
};

class TStyleSheetsCollection : public TComObject<IHTMLStyleSheetsCollection> {
public:
    TStyleSheetsCollection(TLink link, TDocumentId document)
        : FLink(std::move(link)), FDocument(document) {}

    HRESULT get_length(std::int32_t& p) override {
        p = 0;
        if (!FLink->Engine) return E_FAIL;
        int count = 0;
        const HRESULT hr = FLink->Engine->GetStyleSheetCount(FDocument, count);
        if (SUCCEEDED(hr)) p = count;
        return hr;
    }

    HRESULT item(const TVariant& pvarIndex, TVariant& pvarResult) override {
        pvarResult = TVariant();
        if (!FLink->Engine) return E_FAIL;
        std::int32_t index = 0;
        try {
            // Only a variant that gives no integer is turned away here; whether the position
            // exists is for the engine to answer.
            index = pvarIndex.AsInteger();
        } catch (const EVariantError&) {
            return E_INVALIDARG;
        }
        const HRESULT hr = FLink->Engine->GetStyleSheet(FDocument, index);
        if (SUCCEEDED(hr)) {
            // A new object counts no references, so sheet takes the first and keeps it alive until
            // the variant holds it.
            TComPtr<IHTMLStyleSheet> sheet(new TStyleSheet(FLink, FDocument, index));
            pvarResult = TVariant(TComPtr<IDispatch>(sheet));
        }
        return hr;
    }

private:
    TLink FLink;
    TDocumentId FDocument;
};

class THTMLDocument : public TComObject<IHTMLDocument2> {
public:
    THTMLDocument(TLink link, TDocumentId document) : FLink(std::move(link)), FDocument(document) {}

    HRESULT get_body(TComPtr<IHTMLElement>& p) override {
        p.Reset();
        if (!FLink->Engine) return E_FAIL;
        bool present = false;
        const HRESULT hr = FLink->Engine->GetBody(FDocument, present);
        // Made anew on each call, so two answers for the same body compare unequal.
        if (SUCCEEDED(hr) && present) p = new TBodyElement;
        return hr;
    }

    HRESULT get_styleSheets(TComPtr<IHTMLStyleSheetsCollection>& p) override {
        p.Reset();
        if (!FLink->Engine) return E_FAIL;
        const HRESULT hr = FLink->Engine->GetStyleSheets(FDocument);
        if (SUCCEEDED(hr)) p = new TStyleSheetsCollection(FLink, FDocument);
        return hr;
    }

private:
    TLink FLink;
    TDocumentId FDocument;
};

} // namespace

TComPtr<IDispatch> MakeDocumentObject(const std::shared_ptr<TEngineLink>& link,
                                      const TDocumentInfo& info) {
    switch (info.Kind) {
    case TDocumentKind::Html:
        return TComPtr<IHTMLDocument2>(new THTMLDocument(link, info.Id));
    case TDocumentKind::Other:
        return TComPtr<IDispatch>(new TOtherDocument);
    case TDocumentKind::None:
        break;
    }
    return {};
}
