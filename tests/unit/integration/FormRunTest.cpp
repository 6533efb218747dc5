// A whole small program on the headless display: a form read from its description (a panel
// with a label, a timer), run by the application's message loop until the timer's handler
// ends it, and its window checked pixel by pixel.
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/headless/HeadlessDisplay.h"
#include "platform/stock/StdCtrls.h"
#include "platform/windows/Application.h"
#include "platform/windows/ExtCtrls.h"
#include "platform/windows/Forms.h"
#include "platform/windows/Timers.h"

namespace {

constexpr const char* kDescription = R"(object frmRun: TRunForm
  Left = 0
  Top = 0
  BorderStyle = bsSingle
  Caption = 'Run'
  ClientHeight = 120
  ClientWidth = 200
  Color = clWhite
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  Position = poScreenCenter
  OnCreate = FormCreate
  object pnlTop: TPanel
    Left = 0
    Top = 0
    Width = 200
    Height = 40
    Align = alTop
    BevelOuter = bvRaised
    Caption = ''
    Color = clBtnFace
    TabOrder = 0
    object lblStatus: TLabel
      Left = 10
      Top = 12
      Caption = 'Waiting'
    end
  end
  object tmrDone: TTimer
    Interval = 500
    OnTimer = tmrDoneTimer
  end
end
)";

class TRunForm : public TForm {
    KESTAVO_CLASS_INFO
public:
    explicit TRunForm(TComponent* AOwner) : TForm(AOwner) { InitFromDescription(kDescription); }

    void FormCreate(TObject*) {
        created = true;
        createdWithTimer = FindComponent("tmrDone") != nullptr;
    }
    void tmrDoneTimer(TObject*) {
        auto* timer = static_cast<TTimer*>(FindComponent("tmrDone"));
        timer->SetEnabled(false);
        ++ticks;
        tickedAt = Display().TickCount();
        static_cast<TLabel*>(FindComponent("lblStatus"))->SetCaption("Done");
        static_cast<TPanel*>(FindComponent("pnlTop"))->SetColor(clYellow);
        Application->Terminate();
    }

    bool created = false;
    bool createdWithTimer = false;
    int ticks = 0;
    std::uint32_t tickedAt = 0;
};

} // namespace

KESTAVO_DEFINE_CLASS(TRunForm, TForm, [](auto& c) {
    c.Method("FormCreate", &TRunForm::FormCreate);
    c.Method("tmrDoneTimer", &TRunForm::tmrDoneTimer);
})

class FormRun : public ::testing::Test {
protected:
    void SetUp() override {
        delete Application;
        Application = new TApplication(nullptr);
        auto owned = std::make_unique<THeadlessDisplay>();
        display = owned.get();
        SetDisplay(std::move(owned));
        Application->Initialize();
    }
    void TearDown() override {
        delete Application;
        Application = new TApplication(nullptr);
        SetDisplay(nullptr);
    }

    TColor Pixel(TRunForm* form, int x, int y) {
        return display->ReadPixel(form->SurfaceId(), x, y);
    }

    THeadlessDisplay* display = nullptr;
};

TEST_F(FormRun, LoadsRunsAndPaints) {
    TRunForm* form = Application->CreateForm<TRunForm>();
    ASSERT_TRUE(form->created) << "OnCreate runs as the last step of building the form";
    EXPECT_TRUE(form->createdWithTimer);
    EXPECT_EQ(Application->MainForm(), form);

    const std::uint32_t start = display->TickCount();
    Application->Run();

    // The loop waited on the virtual clock exactly until the timer was due, once.
    EXPECT_EQ(form->ticks, 1);
    EXPECT_EQ(form->tickedAt - start, 500u);

    auto* panel = static_cast<TPanel*>(form->FindComponent("pnlTop"));
    auto* label = static_cast<TLabel*>(form->FindComponent("lblStatus"));
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(panel->Parent(), form);
    EXPECT_EQ(label->Parent(), panel);
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 200, 40)) << "aligned to the top of the client area";

    // Run ended right after the handler; paint what it changed, as the next loop round would.
    Application->ProcessMessages();
    form->SaveBackBufferToPng(KESTAVO_TEST_OUTPUT_DIR "/form_run.png");
    ASSERT_NE(form->SurfaceId(), 0);

    // Raised bevel of the panel: light top and left edges, shadow bottom and right edges.
    EXPECT_EQ(Pixel(form, 0, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(form, 100, 0), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(form, 0, 20), ColorToRGB(clBtnHighlight));
    EXPECT_EQ(Pixel(form, 199, 20), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(form, 100, 39), ColorToRGB(clBtnShadow));
    // The face took the colour the timer's handler gave it; the form below stays white.
    EXPECT_EQ(Pixel(form, 150, 20), clYellow);
    EXPECT_EQ(Pixel(form, 100, 80), clWhite);

    // The label's new caption is drawn inside its own rectangle and nowhere else.
    EXPECT_EQ(label->Caption(), "Done");
    const TRect text = label->BoundsRect();
    EXPECT_EQ(text.Width(), label->Canvas().TextWidth("Done"));
    int inkInside = 0, inkOutside = 0;
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 199; ++x) {
            const bool ink = Pixel(form, x, y) != clYellow;
            if (!ink) continue;
            (text.Contains(Point(x, y)) ? inkInside : inkOutside)++;
        }
    EXPECT_GT(inkInside, 10);
    EXPECT_EQ(inkOutside, 0);
}
