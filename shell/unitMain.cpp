/*
 * Runs the main window as a thin shell around an embedded browser: menu commands either navigate
 * that browser or hand an address to the system one. A navigation first passes ewbBeforeNavigate2,
 * which covers the browser with tab 1 and watches the address for signing in and out, and ends in
 * ewbDocumentComplete, which brings back tab 0. The two share the global LoggedIn: the first
 * changes it, the second reads it to decide whether HideSiteChrome adds its rules to the page.
 * Fields are bound in DoCreate, before FormCreate uses them.
 */
#include "shell/unitMain.h"

#include <exception>

#include "platform/base/Exceptions.h"
#include "platform/browser/MSHTML.h"
#include "platform/shellopen/ShellOpen.h"
#include "platform/toolbars/TBXThemes.h"
#include "platform/windows/Application.h"
#include "resources/Resources.h"
#include "shell/Settings.h"
#include "shell/unitDlgAbout.h"

bool LoggedIn = false;

KESTAVO_DEFINE_CLASS(TfrmMain, TForm, [](auto& c) {
    c.Method("FormCreate", &TfrmMain::FormCreate);
    c.Method("tmr1Timer", &TfrmMain::tmr1Timer);
    c.Method("miGalleryClick", &TfrmMain::miGalleryClick);
    c.Method("miHowToClick", &TfrmMain::miHowToClick);
    c.Method("miCreateClick", &TfrmMain::miCreateClick);
    c.Method("miPricingClick", &TfrmMain::miPricingClick);
    c.Method("miAboutClick", &TfrmMain::miAboutClick);
    c.Method("miExitClick", &TfrmMain::miExitClick);
    c.Method("pan1Resize", &TfrmMain::pan1Resize);
    c.Method("ewbBeforeNavigate2", &TfrmMain::ewbBeforeNavigate2);
    c.Method("ewbDocumentComplete", &TfrmMain::ewbDocumentComplete);
    c.Method("ewbShowContextMenu", &TfrmMain::ewbShowContextMenu);
    c.Method("ewbScriptError", &TfrmMain::ewbScriptError);
})

void RegisterShellClasses() {
    TfrmMain::StaticClassInfo();
    TdlgAbout::StaticClassInfo();
}

namespace {

// The site's parts that are hidden while nobody is signed in, in the order they are added.
constexpr const char* HiddenSelectors[] = {"#header", "#nav", "#footer", "#middleTop + div",
                                           ".back-box"};

// The length test keeps the unsigned subtraction from wrapping. With the 10-character suffix
// "/login.php", an 18-character address is compared from position 8; an address with a query after
// the name does not match.
bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    return SameText(text.substr(text.size() - suffix.size()), suffix);
}

// Case matters here, unlike in EndsWithIgnoringCase.
bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TfrmMain::TfrmMain(TComponent* AOwner) : TForm(AOwner) {
    InitFromDescription(ResourceData("frmMain"));
}

void TfrmMain::DoCreate() {
    BindField(tbxdck1, "tbxdck1");
    BindField(tbxtlbr1, "tbxtlbr1");
    BindField(miFile, "miFile");
    BindField(miHelp, "miHelp");
    BindField(miExit, "miExit");
    BindField(miAbout, "miAbout");
    BindField(tbxdck2, "tbxdck2");
    BindField(tbxtlbr2, "tbxtlbr2");
    BindField(miGallery, "miGallery");
    BindField(miCreate, "miCreate");
    BindField(miHowTo, "miHowTo");
    BindField(miPricing, "miPricing");
    BindField(tcMain, "tcMain");
    BindField(tsBrowser, "tsBrowser");
    BindField(tsLoading, "tsLoading");
    BindField(ewb, "ewb");
    BindField(tmr1, "tmr1");
    BindField(pan1, "pan1");
    BindField(gaWait, "gaWait");
    BindField(mi2Gallery, "mi2Gallery");
    BindField(mi2Create, "mi2Create");
    BindField(mi2Buy, "mi2Buy");
    BindField(mi2HowTo, "mi2HowTo");
    BindField(tbxsprtrtm1, "tbxsprtrtm1");
    BindField(tbxsprtrtm2, "tbxsprtrtm2");
    BindField(miAbout2, "miAbout2");
    BindField(StatusBar, "StatusBar");
    BindField(il85, "il85");
    // The base call comes last because it fires OnCreate, and FormCreate already uses tcMain and
    // ewb.
    TForm::DoCreate();
}

void TfrmMain::FormCreate(TObject*) {
    tcMain->SetShowTabs(false);
    tcMain->SetActiveTabIndex(0);
    ewb->Navigate("about:blank");
    // Idle toolbar pictures at full strength from the start; the engine's next look at the
    // system colours decides again.
    TBXSetButtonFaceIsWhite(true);
}

void TfrmMain::tmr1Timer(TObject*) {
    // Switched off first, so the timer opens the gallery once and does not keep reloading it.
    tmr1->SetEnabled(false);
    miGalleryClick(nullptr);
}

void TfrmMain::ShowScrollBars(bool show) {
    // Works on a copy of the option set and writes it back, so that the other options keep their
    // values.
    TUserInterfaceOptions options = ewb->UserInterfaceOptions();
    if (show)
        options.Exclude(DontUseScrollBars);
    else
        options.Include(DontUseScrollBars);
    ewb->SetUserInterfaceOptions(options);
}

void TfrmMain::miGalleryClick(TObject*) {
    // The gallery has scroll bars only for a signed-in user; the How To page turns them on for
    // everybody.
    ShowScrollBars(LoggedIn);
    ewb->Navigate(ServiceBaseAddress + "/gallery/");
}

void TfrmMain::miHowToClick(TObject*) {
    ShowScrollBars(true);
    ewb->Navigate(ServiceBaseAddress + "/help/howto.php");
}

void TfrmMain::miCreateClick(TObject*) {
    OpenExternal(ServiceBaseAddress + "/edit/tryNow.php");
}

void TfrmMain::miPricingClick(TObject*) {
    OpenExternal(ServiceBaseAddress + "/buy/");
}

void TfrmMain::miAboutClick(TObject*) {
    ShowAbout(this);
}

void TfrmMain::miExitClick(TObject*) {
    Application->Terminate();
}

void TfrmMain::pan1Resize(TObject*) {
    // Halved in floating point and truncated toward zero: a panel smaller than the animation
    // by 5 pixels puts it 2 pixels to the left, not 3.
    gaWait->SetLeft(static_cast<int>((pan1->ClientWidth() - gaWait->Width()) / 2.0));
    gaWait->SetTop(static_cast<int>((pan1->ClientHeight() - gaWait->Height()) / 2.0));
}

void TfrmMain::OpenExternal(const std::string& address) {
    OpenInWebBrowser(address);
}

// Applies its rules in a fixed order: uncovered addresses, signing out, signing in, then the
// shop's login address. The first three return, so at most one rule acts on a navigation.
void TfrmMain::ewbBeforeNavigate2(TObject*, IDispatch*, TVariant& URL, TVariant&, TVariant&,
                                  TVariant& PostData, TVariant&, bool&) {
    // Frames and the blank page come and go without covering the browser.
    if (Contains(URL.AsString(), "iframe")) return;
    if (Contains(URL.AsString(), "about:blank")) return;
    tcMain->SetActiveTabIndex(1);

    if (Contains(URL.AsString(), "/login.php?cmd=lo")) {
        // Signing out while already signed out leaves the window state and the scroll bars alone.
        if (LoggedIn) {
            ShowScrollBars(false);
            SetWindowState(wsNormal);
            LoggedIn = false;
        }
        return;
    }
    // Post data is Null for a plain visit, so opening the login page changes nothing and only
    // submitting a form to it counts as signing in.
    if (EndsWithIgnoringCase(URL.AsString(), "/login.php") && !PostData.IsNull()) {
        if (!LoggedIn) {
            ShowScrollBars(true);
            SetWindowState(wsMaximized);
            LoggedIn = true;
        }
        return;
    }
    // Only a visit without post data gets here with an address ending in "/buy/login.php"; a form
    // posted there has matched the sign-in rule above and keeps its address. Writing to URL makes
    // the browser load the replacement, without a second call of this handler.
    if (Contains(URL.AsString(), "/buy/login.php"))
        URL = TVariant(ServiceBaseAddress + "/login.php");
}

void TfrmMain::ewbDocumentComplete(TObject*, IDispatch*, TVariant&) {
    // Whatever the rule does, the finished document is what the user sees next.
    try {
        // Runs while the loading page still covers the browser, so the site's parts are hidden
        // before the page appears.
        if (!LoggedIn) HideSiteChrome();
    } catch (...) {
        tcMain->SetActiveTabIndex(0);
        throw;
    }
    tcMain->SetActiveTabIndex(0);
}

// Walks from the document to its last style sheet and appends one rule per selector there. A
// document that is not HTML, or has no suitable body or no sheets, is left as it is; a failing
// call raises through OleCheck to ewbDocumentComplete.
void TfrmMain::HideSiteChrome() {
    TComPtr<IHTMLDocument2> document;
    if (!Supports(ewb->Document(), document)) return;
    TComPtr<IHTMLElement> body;
    OleCheck(document->get_body(body));
    TComPtr<IHTMLElement2> element;
    // The element itself is not used further; the query only tests that the body offers this
    // interface.
    if (!Supports(body, element)) return;
    TComPtr<IHTMLStyleSheetsCollection> collection;
    OleCheck(document->get_styleSheets(collection));
    const TComPtr<IHTMLStyleSheetsCollection> sheets =
        InterfaceCast<IHTMLStyleSheetsCollection>(collection);
    if (!sheets) OleCheck(E_POINTER);
    std::int32_t length = 0;
    OleCheck(sheets->get_length(length));
    // Without sheets the index below would be -1; with three sheets it is 2, the last one.
    if (length - 1 < 0) return;
    TVariant item;
    OleCheck(sheets->item(TVariant(length - 1), item));
    TComPtr<IHTMLStyleSheet> sheet;
    if (!Supports(item.AsDispatch(), sheet)) return;
    for (const char* selector : HiddenSelectors) {
        std::int32_t newIndex = 0;
        // Position -1 appends, which keeps the rules in the order of the list and after the
        // sheet's own.
        OleCheck(sheet->addRule(selector, "display:none", -1, newIndex));
    }
}

void TfrmMain::ewbShowContextMenu(TObject*, DWORD, TPoint*, IUnknown*, IDispatch*,
                                  HRESULT& Result) {
    // S_OK tells the browser that the menu has been dealt with, so its own does not open.
    Result = S_OK;
}

void TfrmMain::ewbScriptError(TObject*, const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&,
                              TScriptErrorAction& ScriptErrorAction) {
    ScriptErrorAction = eaContinue;
}
