// The main window: a menu bar, a toolbar of five picture buttons, a page container with the
// browser page and the loading page, and an empty status bar. It owns the commands (Gallery,
// How To, Create, Pricing / Buy, About, Exit), the start-up that opens the gallery half a
// second after the window is built, and the rules around the embedded browser: which page
// covers the browser, signing in and out, the shop's login address, and the parts of the site
// that are hidden while nobody is signed in.
#pragma once

#include <string>

#include "controls/TBYControls.h"
#include "platform/browser/EmbeddedWB.h"
#include "platform/graphics/ImageList.h"
#include "platform/stock/ComCtrls.h"
#include "platform/stock/RxAnimate.h"
#include "platform/toolbars/TBX.h"
#include "platform/windows/Forms.h"
#include "platform/windows/Timers.h"

// The user is signed in to the web service. False at start and never stored; only the login
// and logout rules of the browser change it.
extern bool LoggedIn;

class TfrmMain : public TForm {
    KESTAVO_CLASS_INFO
public:
    // Builds the window from its form description; FormCreate runs as the last step.
    explicit TfrmMain(TComponent* AOwner);

    TTBXDock* tbxdck1 = nullptr;
    TTBXToolbar* tbxtlbr1 = nullptr;
    TTBXSubmenuItem* miFile = nullptr; // captioned "&Help"
    TTBXSubmenuItem* miHelp = nullptr; // captioned "&File"
    TTBXItem* miExit = nullptr;
    TTBXItem* miAbout = nullptr;
    TTBXDock* tbxdck2 = nullptr;
    TTBXToolbar* tbxtlbr2 = nullptr;
    TTBXItem* miGallery = nullptr;
    TTBXItem* miCreate = nullptr;
    TTBXItem* miHowTo = nullptr;
    TTBXItem* miPricing = nullptr;
    TTBYTabControl* tcMain = nullptr;
    TTBYTabSheet* tsBrowser = nullptr;
    TTBYTabSheet* tsLoading = nullptr;
    TEmbeddedWB* ewb = nullptr;
    TTimer* tmr1 = nullptr;
    TTBYPanel* pan1 = nullptr;
    TRxGIFAnimator* gaWait = nullptr;
    TTBXItem* mi2Gallery = nullptr;
    TTBXItem* mi2Create = nullptr;
    TTBXItem* mi2Buy = nullptr;
    TTBXItem* mi2HowTo = nullptr;
    TTBXSeparatorItem* tbxsprtrtm1 = nullptr;
    TTBXSeparatorItem* tbxsprtrtm2 = nullptr;
    TTBXItem* miAbout2 = nullptr;
    TStatusBar* StatusBar = nullptr;
    TPngImageList* il85 = nullptr;

    // --- Published handlers (bound by the form description) ---
    void FormCreate(TObject* Sender);
    void tmr1Timer(TObject* Sender);
    void miGalleryClick(TObject* Sender);
    void miHowToClick(TObject* Sender);
    void miCreateClick(TObject* Sender);
    void miPricingClick(TObject* Sender);
    void miAboutClick(TObject* Sender);
    void miExitClick(TObject* Sender);
    void pan1Resize(TObject* Sender);
    void ewbBeforeNavigate2(TObject* ASender, IDispatch* pDisp, TVariant& URL, TVariant& Flags,
                            TVariant& TargetFrameName, TVariant& PostData, TVariant& Headers,
                            bool& Cancel);
    void ewbDocumentComplete(TObject* ASender, IDispatch* pDisp, TVariant& URL);
    void ewbShowContextMenu(TObject* Sender, DWORD dwID, TPoint* ppt, IUnknown* CommandTarget,
                            IDispatch* Context, HRESULT& Result);
    void ewbScriptError(TObject* Sender, const std::string& ErrorLine,
                        const std::string& ErrorCharacter, const std::string& ErrorCode,
                        const std::string& ErrorMessage, const std::string& ErrorUrl,
                        TScriptErrorAction& ScriptErrorAction);

protected:
    // The class library of the original binds the published fields by name once the form is
    // read; here that happens just before OnCreate, so FormCreate finds them set.
    void DoCreate() override;

private:
    // Starts the system web browser with the address; its result is not looked at.
    void OpenExternal(const std::string& address);
    // The style rules that hide the site's header, navigation and footer.
    void HideSiteChrome();
    void ShowScrollBars(bool show);
};

// Makes TfrmMain known by name for its form description.
void RegisterShellClasses();
