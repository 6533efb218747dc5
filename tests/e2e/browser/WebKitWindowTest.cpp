// The web view in a real window beside painted controls: it covers exactly its control's
// bounds, and a hidden browser shows the form's painting beneath. The picture is written to
// webkit-window.png in the working folder for a person to look at.
#include <gtest/gtest.h>

#include <memory>

#include "platform/browser/webkit/WebKitEngine.h"
#include "platform/windows/ExtCtrls.h"
#include "platform/windows/Forms.h"
#include "tests/e2e/browser/BrowserTestKit.h"
#include "tests/e2e/browser/TestWebServer.h"
#include "tests/e2e/support/DesktopTestKit.h"

namespace {

const TColor PageColor = RGB(0x33, 0x66, 0xCC);

TTestResponse Page(const TTestRequest&) {
    return {200,
            "text/html; charset=utf-8",
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>html, body { margin: 0; "
            "height: 100%; background: #3366cc; color: white; font: 20px sans-serif; }</style>"
            "</head><body><h1 style=\"margin: 0; padding: 40px 24px\">A web page</h1>"
            "<p style=\"margin: 0 24px\">Beside a painted panel.</p></body></html>",
            {}};
}

} // namespace

TEST(WebKitWindow, ViewCoversItsControlBesidePaintedControls) {
    UseGtkDisplay();
    TTestWebServer server(Page);
    TTempFolder folder;

    auto form = std::make_unique<TForm>(nullptr);
    form->SetCaption("Kestavo web view");
    form->SetBounds(200, 150, 660, 440);
    auto* panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alLeft);
    panel->SetWidth(200);
    panel->SetCaption("Painted panel");
    auto* browser = new TEmbeddedWB(form.get());
    browser->SetParent(form.get());
    browser->SetAlign(alClient);
    browser->SetEngineFactory(WebKitEngineFactory({folder.Path("data"), folder.Path("cache")}));
    bool complete = false;
    browser->SetOnDocumentComplete([&](TObject*, IDispatch*, TVariant&) { complete = true; });
    form->Show();
    browser->Navigate(server.Origin() + "/");
    ASSERT_TRUE(WaitUntil([&] { return complete; }, 15000));

    const TRect view = Bounds(browser->Left(), browser->Top(), browser->Width(), browser->Height());
    const TPoint middle = Point(view.Left + view.Width() / 2, view.Top + view.Height() / 2);
    const auto pixel = [&](TPoint p) { return TWindowPicture(form->SurfaceId()).Pixel(p.X, p.Y); };
    // The page paints once it has loaded.
    ASSERT_TRUE(WaitUntil([&] { return pixel(middle) == PageColor; }));
    {
        const TWindowPicture picture(form->SurfaceId());
        picture.SavePng("webkit-window.png");
        // The page's corners are the view's; the column left of it is the panel's.
        for (const TPoint corner :
             {Point(view.Left, view.Top), Point(view.Right - 1, view.Top),
              Point(view.Left, view.Bottom - 1), Point(view.Right - 1, view.Bottom - 1)})
            EXPECT_EQ(picture.Pixel(corner.X, corner.Y), PageColor) << corner.X << "," << corner.Y;
        EXPECT_NE(picture.Pixel(view.Left - 1, middle.Y), PageColor);
        EXPECT_EQ(picture.Pixel(10, view.Bottom - 10), ColorToRGB(clBtnFace));
    }

    // A hidden browser hides its view at once: the form's own painting shows beneath.
    browser->SetVisible(false);
    EXPECT_TRUE(WaitUntil([&] { return pixel(middle) == ColorToRGB(form->Color()); }));
    browser->SetVisible(true);
    EXPECT_TRUE(WaitUntil([&] { return pixel(middle) == PageColor; }));
}
