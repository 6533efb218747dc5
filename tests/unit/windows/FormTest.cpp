/*
 * Checks the life of a form: building it from a text description, creating its windows, showing
 * it, running it modally, closing it and destroying it. FormFixture tests run without a display,
 * while DisplayFixture tests read the state of a headless one and inject input, resizes and close
 * requests into it. TTestForm carries a handler that the description names, which shows when
 * OnCreate runs. Modal tests act from a timer, because ShowModal does not return until the dialog
 * is done.
 */
#include <gtest/gtest.h>

#include "platform/components/TypInfo.h"
#include "platform/stock/StdCtrls.h"
#include "platform/windows/Timers.h"
#include "tests/unit/windows/WindowTestKit.h"

// A form class built from its description, as the program's forms are.
class TTestForm : public TForm {
    KESTAVO_CLASS_INFO
public:
    TTestForm(TComponent* owner, std::string_view description) : TForm(owner) {
        // Called in the body, after the members have their starting values, so what FormCreate
        // records on the way is not overwritten.
        InitFromDescription(description);
    }
    void FormCreate(TObject*) {
        auto* panel = static_cast<TPanel*>(FindComponent("Panel2"));
        // -1 tells a missing panel from one with a wrong height.
        CreateSawPanelHeight = panel ? panel->Height() : -1;
        CreateSawLoading = HasState(csLoading);
    }
    using TForm::BindField;
    // This and the next start with values the test rejects, so a handler that did not run is
    // noticed.
    int CreateSawPanelHeight = 0;
    bool CreateSawLoading = true;
};

// Registers the handler under its name, which is how the description's OnCreate line can find it.
KESTAVO_DEFINE_CLASS(TTestForm, TForm,
                     [](auto& c) { c.Method("FormCreate", &TTestForm::FormCreate); })

namespace {

using FormTest = DisplayFixture;
using FormWithoutDisplayTest = FormFixture;

// Some lines disagree with the order or the final result. Panel1 comes first but has tab order 1,
// so tab orders cannot be settled while the panels are still being read one by one. Label1 gives a
// size of 40 by 13, which its own larger, bold font then overrides. Panel2's height is what Panel1
// leaves, 200 - 41 = 159.
const char* TestDescription = R"(object TestForm: TTestForm
  Left = 10
  Top = 20
  BorderStyle = bsSingle
  Caption = 'Test'
  ClientHeight = 200
  ClientWidth = 300
  Color = clWhite
  Font.Height = -13
  Font.Name = 'Tahoma'
  KeyPreview = True
  OldCreateOrder = False
  Position = poDesigned
  Scaled = False
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 300
    Height = 41
    Align = alTop
    BevelOuter = bvLowered
    Caption = 'Top'
    TabOrder = 1
  end
  object Panel2: TPanel
    Left = 0
    Top = 41
    Width = 300
    Height = 159
    Align = alClient
    TabOrder = 0
    object Label1: TLabel
      Left = 8
      Top = 8
      Width = 40
      Height = 13
      Anchors = [akLeft, akTop, akRight]
      Caption = 'Hello'
      ParentFont = False
      Font.Height = -16
      Font.Style = [fsBold]
    end
  end
end
)";

TEST_F(FormWithoutDisplayTest, AFormIsBuiltFromItsDescriptionAndThenRunsOnCreate) {
    // The description names classes as text, so they must be registered before the form is built.
    RegisterWindowClasses();
    TTestForm built(nullptr, TestDescription);
    EXPECT_EQ(built.Name(), "TestForm");
    EXPECT_EQ(built.Caption(), "Test");
    EXPECT_EQ(built.BorderStyle(), bsSingle);
    EXPECT_EQ(built.ClientRect(), Rect(0, 0, 300, 200));
    EXPECT_EQ(built.BoundsRect().TopLeft(), Point(10, 20));
    EXPECT_TRUE(built.KeyPreview());
    EXPECT_FALSE(built.Scaled());
    EXPECT_FALSE(built.HasState(csLoading));

    auto* panel1 = dynamic_cast<TPanel*>(built.FindComponent("Panel1"));
    auto* panel2 = dynamic_cast<TPanel*>(built.FindComponent("Panel2"));
    auto* label = dynamic_cast<TLabel*>(built.FindComponent("Label1"));
    // All three are used below, so a missing one or one of another class must stop the test here.
    ASSERT_TRUE(panel1 && panel2 && label);
    EXPECT_EQ(panel1->Parent(), &built);
    EXPECT_EQ(label->Parent(), panel2);
    EXPECT_EQ(panel1->BoundsRect(), Rect(0, 0, 300, 41));
    EXPECT_EQ(panel2->BoundsRect(), Rect(0, 41, 300, 200));
    EXPECT_EQ(panel1->BevelOuter(), bvLowered);
    EXPECT_EQ(panel2->TabOrder(), 0);
    EXPECT_EQ(panel1->TabOrder(), 1);
    EXPECT_EQ(panel1->Font()->Height(), -13) << "a parent font follows the form's";
    EXPECT_EQ(label->Font()->Height(), -16);
    EXPECT_TRUE(label->Font()->Style().Contains(fsBold));
    // Measured with the label's own font at run time, so the expected size does not depend on the
    // fonts of the machine.
    TCanvas measure;
    measure.Font().Assign(*label->Font());
    EXPECT_EQ(label->Width(), measure.TextWidth("Hello")) << "the label sized itself";
    EXPECT_EQ(label->Height(), measure.TextHeight("Hello"));

    EXPECT_EQ(built.CreateSawPanelHeight, 159) << "OnCreate runs when the form is complete";
    EXPECT_FALSE(built.CreateSawLoading);
}

TEST_F(FormWithoutDisplayTest, FieldsBindToTheComponentOfTheirNameAndClass) {
    RegisterWindowClasses();
    TTestForm built(nullptr, TestDescription);
    TPanel* panel = nullptr;
    // The field's type says which class is wanted; the name picks the component.
    built.BindField(panel, "Panel2");
    EXPECT_EQ(panel, built.FindComponent("Panel2"));
    // A name the description lacks, and a component of another class.
    for (const char* name : {"Panel3", "Panel1"}) {
        SCOPED_TRACE(name);
        TLabel* label = nullptr;
        try {
            built.BindField(label, name);
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("The form description has no TLabel named ") + name);
        }
        // A failed binding leaves the field as it was.
        EXPECT_EQ(label, nullptr);
    }
}

TEST_F(FormWithoutDisplayTest, ShowingAFormCreatesItsWindowsWhichHearTheirSizeOnce) {
    struct TCreated : TPanel {
        using TPanel::TPanel;
        void PrepareWindowParams(TCreateParams& params) override {
            // The base class fills in the parameters first; the flag is then added to them and not
            // lost.
            TPanel::PrepareWindowParams(params);
            params.Style |= BS_OWNERDRAW;
        }
    };
    auto* outer = new TCreated(form.get());
    outer->SetParent(form.get());
    auto* inner = new TCreated(form.get());
    inner->SetParent(outer);
    TLog resized;
    // The handlers are set before the form is shown, so that they catch the resize that comes with
    // the creation of the windows.
    outer->SetOnResize([&](TObject*) { resized.push_back("outer"); });
    inner->SetOnResize([&](TObject*) { resized.push_back("inner"); });
    EXPECT_FALSE(inner->WindowCreated());
    form->Show();
    // The outer window is created before the one inside it.
    EXPECT_EQ(resized, (TLog{"outer", "inner"}));
    EXPECT_TRUE(inner->WindowCreated());
    // The comparison is exact, so it also shows that the base class sets no other style bits for
    // this panel.
    EXPECT_EQ(inner->WindowParams().Style, BS_OWNERDRAW);
    form->Hide();
    form->Show();
    EXPECT_EQ(resized.size(), 2u) << "created once";
    auto* late = new TCreated(form.get());
    late->SetOnResize([&](TObject*) { resized.push_back("late"); });
    // The parent is set after the handler, because joining a shown form is the step that creates
    // the window.
    late->SetParent(inner);
    EXPECT_EQ(resized.back(), "late") << "a window joining a shown form is created at once";
}

TEST_F(FormWithoutDisplayTest, EveryWindowClassIsRegisteredByName) {
    RegisterWindowClasses();
    for (const char* name :
         {"TControl", "TWinControl", "TCustomControl", "TGraphicControl", "TCustomPanel", "TPanel",
          "TCustomForm", "TForm", "TCustomLabel", "TLabel"})
        EXPECT_NE(FindClass(name), nullptr) << name;
    // The description reader needs a way to create the class, so being registered by name is not
    // enough for TPanel.
    EXPECT_TRUE(FindClass("TPanel")->Create);
    EXPECT_FALSE(FindClass("TCustomPanel")->FindProperty("Caption"))
        << "the custom classes publish nothing of their own";
}

TEST_F(FormTest, AMaximisedFormCoversTheWorkAreaAndARestoredOneComesBack) {
    form->SetBorderStyle(bsSizeable);
    form->SetBounds(10, 10, 400, 300);
    auto* panel = AddPanel(form.get(), "panel", Rect(0, 0, 10, 10));
    panel->SetAlign(alClient);
    form->Show();
    form->SetWindowState(wsMaximized);
    EXPECT_EQ(display->Surface(Surface()).State, TSurfaceState::Maximized);
    // The client area is the full 1920 by 1080 and starts at 0, 0, so a maximised form gives no
    // room to a frame.
    EXPECT_EQ(form->ClientRect(), Rect(0, 0, 1920, 1080));
    EXPECT_EQ(form->ClientOrigin(), Point(0, 0));
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 1920, 1080));
    // The drawing buffer has to grow with the form, or the new area could not be painted.
    EXPECT_EQ(cairo_image_surface_get_width(form->BackBuffer()), 1920);
    form->SetWindowState(wsNormal);
    EXPECT_EQ(display->Surface(Surface()).State, TSurfaceState::Normal);
    EXPECT_EQ(form->BoundsRect(), Bounds(10, 10, 400, 300));
    // The surface is the client area inside the frame: 4 pixels at the left, right and bottom and
    // 25 at the top. So 10, 10 becomes 14, 35, and 400 by 300 becomes 392 by 271.
    EXPECT_EQ(display->Surface(Surface()).Bounds, Bounds(14, 35, 392, 271));
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 392, 271));
}

TEST_F(FormWithoutDisplayTest, WithoutADisplayAMaximisedFormTakesTheScreensWorkArea) {
    form->SetWindowState(wsMaximized);
    EXPECT_EQ(form->ClientRect(), Rect(0, 0, 1920, 1080));
    form->SetWindowState(wsNormal);
    // The bounds from before are kept while the form is maximised, with no display to remember
    // them.
    EXPECT_EQ(form->BoundsRect(), Bounds(0, 0, 200, 100));
}

TEST_F(FormTest, TheSurfaceFollowsCaptionConstraintsAndTheUsersResize) {
    form->SetBorderStyle(bsSizeable);
    form->Hide();
    auto fresh = std::make_unique<TForm>(nullptr);
    fresh->SetCaption("Kestavo");
    fresh->SetBounds(0, 0, 1012, 799);
    fresh->Constraints()->SetMinWidth(1012);
    fresh->Constraints()->SetMinHeight(799);
    auto* panel = new TPanel(fresh.get());
    panel->SetAlign(alClient);
    panel->SetParent(fresh.get());
    fresh->Show();
    const THeadlessSurface& surface = display->Surface(fresh->SurfaceId());
    EXPECT_EQ(surface.Caption, "Kestavo");
    // Constraints count the frame and the surface's smallest size does not: 1012 - 8 = 1004 and
    // 799 - 29 = 770.
    EXPECT_EQ(surface.MinSize, (TSize{1004, 770}));
    EXPECT_EQ(surface.Bounds.Width(), 1004);
    // The user's resize gives the client size, so the form takes 1100 as it is and the aligned
    // panel follows.
    display->InjectResize(fresh->SurfaceId(), 1100, 800);
    EXPECT_EQ(fresh->ClientWidth(), 1100);
    EXPECT_EQ(panel->Width(), 1100);
    fresh->SetCaption("Other");
    EXPECT_EQ(display->Surface(fresh->SurfaceId()).Caption, "Other");
    fresh->Constraints()->SetMinWidth(1108);
    // A constraint changed while the form is shown must reach the surface at once: 1108 - 8 =
    // 1100.
    EXPECT_EQ(display->Surface(fresh->SurfaceId()).MinSize, (TSize{1100, 770}));
}

struct TPositionCase {
    TPosition Position;
    TPoint Expected;
};

TEST_F(FormTest, APositionPlacesTheFormEachTimeItIsShown) {
    form->Hide();
    // The first form created through Application becomes the main form, which poMainFormCenter
    // needs.
    TForm* main = Application->CreateForm<TForm>();
    main->SetBounds(100, 100, 600, 400);
    main->Show();
    auto owner = std::make_unique<TForm>(nullptr);
    owner->SetBounds(0, 0, 1000, 800);
    owner->Show();
    // The dialog is 400 by 300. On the screen that gives (1920 - 400) / 2 = 760 and (1080 - 300) /
    // 2 = 390. Over the main form it is 100 + (600 - 400) / 2 = 200 and 100 + (400 - 300) / 2 =
    // 150, and over the owner 300 and 250.
    const TPositionCase cases[] = {
        {poDesigned, {33, 44}},
        {poScreenCenter, {760, 390}},
        {poMainFormCenter, {200, 150}},
        {poOwnerFormCenter, {300, 250}},
    };
    for (const TPositionCase& c : cases) {
        SCOPED_TRACE(c.Position);
        TForm dialog(owner.get());
        dialog.SetBounds(33, 44, 400, 300);
        dialog.SetPosition(c.Position);
        dialog.Show();
        EXPECT_EQ(dialog.BoundsRect().TopLeft(), c.Expected);
        // Moved while shown. The next Show centres the dialog again, while poDesigned keeps the
        // new place.
        dialog.SetBounds(1, 2, 400, 300);
        dialog.Hide();
        dialog.Show();
        EXPECT_EQ(dialog.BoundsRect().TopLeft(),
                  c.Position == poDesigned ? Point(1, 2) : c.Expected);
    }
}

struct TModalCase {
    const char* Name;
    std::function<void(TForm& dialog, int tick)> OnTick;
    TModalResult Expected;
    // How many timer ticks the dialog takes to close.
    int Ticks;
};

TEST_F(FormTest, ShowModalRunsTheLoopUntilTheResultIsSetWithTheOtherFormsDisabled) {
    // Closing without a result counts as mrCancel. In the last case the first tick's close is
    // refused, so the loop goes on and the second tick sets the result again.
    const TModalCase cases[] = {
        {"result set", [](TForm& d, int) { d.SetModalResult(mrOk); }, mrOk, 1},
        {"closed", [](TForm& d, int) { d.Close(); }, mrCancel, 1},
        {"closing refused once", [](TForm& d, int) { d.SetModalResult(mrYes); }, mrYes, 2},
    };
    form->Show();
    for (const TModalCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm dialog(form.get());
        dialog.SetBorderStyle(bsDialog);
        // Goes by the case's name, so renaming that case here or in the table alone would lose the
        // refusal.
        int refusals = std::string(c.Name) == "closing refused once" ? 1 : 0;
        dialog.SetOnCloseQuery([&](TObject*, bool& canClose) {
            if (refusals > 0) {
                --refusals;
                canClose = false;
            }
        });
        // ShowModal blocks, so the test acts on the dialog from a timer that the modal loop itself
        // serves.
        TTimer timer(nullptr);
        timer.SetInterval(100);
        int ticks = 0;
        bool ownerDisabled = false;
        timer.SetOnTimer([&](TObject*) {
            ++ticks;
            // Has to be read during the tick, as the owner is enabled again by the time ShowModal
            // returns.
            ownerDisabled = !display->Surface(Surface()).Enabled && dialog.Visible();
            c.OnTick(dialog, ticks);
        });
        EXPECT_EQ(dialog.ShowModal(), c.Expected);
        EXPECT_EQ(ticks, c.Ticks);
        EXPECT_TRUE(ownerDisabled);
        EXPECT_TRUE(display->Surface(Surface()).Enabled);
        EXPECT_FALSE(dialog.Visible());
        // Closing hides the dialog's surface but keeps it, so it can still be asked here and for
        // its owner below.
        EXPECT_FALSE(display->Surface(dialog.SurfaceId()).Visible);
        EXPECT_EQ(Screen->ActiveForm(), form.get()) << "the owner is active again";
        EXPECT_EQ(display->Surface(dialog.SurfaceId()).Owner, Surface());
    }
}

TEST_F(FormTest, ADisabledFormTakesNoInputFromTheDesktop) {
    // Disabled before its surface exists, and switched while it is shown.
    TForm other(nullptr);
    // There is no surface to switch yet, so the state has to be carried over when Show creates it.
    other.SetEnabled(false);
    other.Show();
    EXPECT_FALSE(display->Surface(other.SurfaceId()).Enabled);
    other.SetEnabled(true);
    EXPECT_TRUE(display->Surface(other.SurfaceId()).Enabled);
    form->Show();
    form->SetEnabled(false);
    EXPECT_FALSE(display->Surface(Surface()).Enabled);
}

TEST_F(FormTest, InputToTheFormsBehindAModalFormIsDropped) {
    std::vector<std::string> clicks;
    form->SetOnClick([&](TObject*) { clicks.push_back("form"); });
    form->Show();
    TForm dialog(form.get());
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.SetOnTimer([&](TObject*) {
        // Sent while the modal loop is running, to a point inside the form behind. The result set
        // afterwards ends the loop.
        display->InjectMouseDown(Surface(), 10, 10);
        display->InjectMouseUp(Surface(), 10, 10);
        dialog.SetModalResult(mrOk);
    });
    dialog.ShowModal();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FormTest, ClosingTheMainFormEndsTheApplicationAndAnyOtherFormHides) {
    form->Hide();
    TForm* main = Application->CreateForm<TForm>();
    main->Show();
    auto other = std::make_unique<TForm>(nullptr);
    other->Show();
    // The desktop's close button: a form other than the main one hides, and the application goes
    // on.
    display->InjectCloseRequest(other->SurfaceId());
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(Application->Terminated());
    bool asked = false;
    main->SetOnCloseQuery([&](TObject*, bool& canClose) {
        // The first query is refused and the second allowed, since the flag is set after it has
        // been used.
        canClose = asked;
        asked = true;
    });
    main->Close();
    EXPECT_FALSE(Application->Terminated()) << "OnCloseQuery said no";
    main->Close();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(FormWithoutDisplayTest, AFormDestroysItsControlsWhoeverOwnsThem) {
    struct TWatched : TPanel {
        // Takes the log by reference, so it can still write to it while the form is being
        // destroyed.
        TWatched(TComponent* owner, TLog& log, std::string name)
            : TPanel(owner), Log(log), Id(std::move(name)) {}
        ~TWatched() override { Log.push_back(Id + " destroyed"); }
        TLog& Log;
        std::string Id;
    };
    TComponent elsewhere(nullptr);
    // Owner and parent are crossed on purpose of the check: outer belongs to another component but
    // sits on the form, and inner belongs to the form but sits in outer.
    auto* outer = new TWatched(&elsewhere, log, "outer");
    outer->SetParent(form.get());
    auto* inner = new TWatched(form.get(), log, "inner");
    inner->SetParent(outer);
    form.reset();
    // The outer panel's own destructor runs before its window part destroys its children.
    EXPECT_EQ(log, (TLog{"outer destroyed", "inner destroyed"}));
    // The destroyed panel has left its owner's list, so the owner will not delete it a second
    // time.
    EXPECT_EQ(elsewhere.ComponentCount(), 0);
}

TEST_F(FormWithoutDisplayTest, ADerivedDestructorCanTearTheWindowDownBeforeItsOwnSteps) {
    struct TChild : TPanel {
        TChild(TComponent* owner, TLog& log) : TPanel(owner), Log(log) {}
        ~TChild() override { Log.push_back("child destroyed"); }
        TLog& Log;
    };
    struct TContainer : TPanel {
        TContainer(TComponent* owner, TLog& log) : TPanel(owner), Log(log) {}
        ~TContainer() override {
            Log.push_back("container begins");
            // Called while the container's own members still exist, so children that go away here
            // can still rely on them. Left to the base destructor, this would happen after the
            // derived part is gone.
            DestroyWindowAndChildren();
            // Torn down means without children, marked as being destroyed and off its parent, all
            // before the destructor's remaining steps.
            Log.push_back(ControlCount() == 0 && HasState(csDestroying) && !Parent()
                              ? "torn down"
                              : "still standing");
        }
        TLog& Log;
    };
    auto* container = new TContainer(form.get(), log);
    container->SetParent(form.get());
    auto* child = new TChild(form.get(), log);
    child->SetParent(container);
    delete container;
    // The child appears once, so the base destructor that runs afterwards does not destroy it
    // again.
    EXPECT_EQ(log, (TLog{"container begins", "child destroyed", "torn down"}));
    EXPECT_EQ(form->ControlCount(), 0);
}

} // namespace
