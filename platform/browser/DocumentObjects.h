// The document interfaces of the browser component, answered by document calls on its engine.
// Internal to the browser component.
#pragma once

#include <memory>

#include "platform/browser/BrowserEngine.h"

// The engine that the objects of one engine's documents call; the component clears it when
// the engine goes, and objects that outlive it answer E_FAIL.
struct TEngineLink {
    TBrowserEngine* Engine = nullptr;
};

// The object of a top-level document: IHTMLDocument2 for an HTML document, a bare IDispatch
// for any other; empty for TDocumentKind::None.
TComPtr<IDispatch> MakeDocumentObject(const std::shared_ptr<TEngineLink>& link,
                                      const TDocumentInfo& info);
