// Actions and their link to buttons: what an action gives a button when it is linked, at run
// time and from a form description, what it runs, and what happens when either goes.
#include <gtest/gtest.h>

#include "platform/stock/StdCtrls.h"
#include "tests/unit/stock/StockTestKit.h"

namespace {

// A button that records each action change it hears of.
class TActionButton : public TButton {
public:
    using TButton::TButton;
    std::vector<bool> Changes; // the CheckDefaults of each

protected:
    // Records the call and then passes it on; without the inherited call the button would no
    // longer follow its action.
    void HandleActionChange(TBasicAction* Sender, bool CheckDefaults) override {
        Changes.push_back(CheckDefaults);
        TButton::HandleActionChange(Sender, CheckDefaults);
    }
};

using ActionTest = StockFixture;

TEST_F(ActionTest, LinkedButtonTakesTheActionsSettingsAndFollowsTheirChanges) {
    TAction action(form.get());
    action.SetCaption("&Gallery");
    action.SetEnabled(false);
    action.SetHint("Gallery");
    TActionButton button(form.get());
    button.SetCaption("Own");
    button.SetAction(&action);
    // False means that the action's values replace the button's own without asking whether those
    // were still defaults, which is why the caption Own is lost.
    EXPECT_EQ(button.Changes, std::vector<bool>{false});
    EXPECT_EQ(button.Caption(), "&Gallery") << "at run time every setting is taken";
    EXPECT_FALSE(button.Enabled());
    EXPECT_EQ(button.Hint(), "Gallery");

    action.SetCaption("&Start");
    action.SetEnabled(true);
    action.SetVisible(false);
    EXPECT_EQ(button.Caption(), "&Start");
    EXPECT_TRUE(button.Enabled());
    EXPECT_FALSE(button.Visible());
    // One call for linking and one each for the caption, the enabled state and the visibility.
    EXPECT_EQ(button.Changes.size(), 4u);
    action.SetCaption("&Start");
    EXPECT_EQ(button.Changes.size(), 4u) << "an unchanged value tells nobody";

    button.SetAction(nullptr);
    action.SetCaption("Gone");
    EXPECT_EQ(button.Caption(), "&Start") << "an unlinked button keeps what it had";
}

// A linked button without a handler runs its action on a click; once it has a handler, that runs
// instead.
TEST_F(ActionTest, ClickRunsTheButtonsOwnHandlerOrElseTheEnabledAction) {
    TAction action(form.get());
    int executed = 0;
    action.SetOnExecute([&](TObject* sender) {
        EXPECT_EQ(sender, &action);
        ++executed;
    });
    auto* button = new TButton(form.get());
    button->SetBounds(10, 10, 75, 25);
    button->SetParent(form.get());
    button->SetAction(&action);
    auto click = [this] {
        // The point (20, 20) lies inside the button, which covers 75 by 25 pixels from (10, 10).
        display->InjectMouseDown(Surface(), 20, 20);
        display->InjectMouseUp(Surface(), 20, 20, TMouseButton::mbLeft, ssLeft);
    };
    click();
    EXPECT_EQ(executed, 1);
    action.SetEnabled(false);
    button->SetEnabled(true);
    EXPECT_FALSE(action.Execute()) << "a disabled action does not run";
    // Enabled again before the last click, so that the count staying at 1 is due to the button's
    // own handler and not to a disabled action.
    action.SetEnabled(true);
    int own = 0;
    button->SetOnClick([&](TObject*) { ++own; });
    click();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(executed, 1);
}

// The link is known to both ends. A button that goes first must be forgotten by the action, or the
// next caption change would reach a destroyed object; an action that goes first must clear the
// button's pointer.
TEST_F(ActionTest, EitherSideMayGoFirst) {
    auto* action = new TAction(form.get());
    {
        TButton button(form.get());
        button.SetAction(action);
    }
    action->SetCaption("no button to tell");
    TButton button(form.get());
    button.SetAction(action);
    delete action;
    EXPECT_EQ(button.Action(), nullptr);
}

// Three buttons share one action and differ in what they state themselves: btnOwn has a caption
// and hint, btnBare has neither, and btnNamed has a caption equal to its own name.
constexpr const char* kActions = R"(object frmActions: TForm
  BorderStyle = bsNone
  ClientHeight = 100
  ClientWidth = 300
  object il16: TPngImageList
  end
  object alMain: TActionList
    Images = il16
    object actGallery: TAction
      Caption = '&Gallery'
      Enabled = False
      Hint = 'Show the gallery'
      ImageIndex = 3
    end
  end
  object btnOwn: TButton
    Left = 0
    Top = 0
    Action = actGallery
    Caption = 'Own'
    Hint = 'Own hint'
  end
  object btnBare: TButton
    Left = 100
    Top = 0
    Action = actGallery
  end
  object btnNamed: TButton
    Left = 200
    Top = 0
    Action = actGallery
    Caption = 'btnNamed'
  end
end
)";

// While a description is read, the action fills in only what a button left at its default, unlike
// a link made at run time. The test then follows a later change and the removal of the image list
// and the action list.
TEST_F(ActionTest, DescriptionsKeepTheButtonsOwnSettingsAndFillInTheDefaults) {
    auto loaded = std::make_unique<TForm>(nullptr, kActions);
    auto* list = dynamic_cast<TActionList*>(loaded->FindComponent("alMain"));
    auto* action = dynamic_cast<TAction*>(loaded->FindComponent("actGallery"));
    ASSERT_TRUE(list && action);
    EXPECT_EQ(action->ActionList(), list);
    ASSERT_EQ(list->ActionCount(), 1);
    EXPECT_EQ(list->Actions(0), action);
    EXPECT_EQ(list->Images(), loaded->FindComponent("il16"));
    EXPECT_EQ(action->ImageIndex(), 3);

    const struct {
        const char* Name;
        std::string Caption;
        std::string Hint;
    } buttons[] = {
        {"btnOwn", "Own", "Own hint"},
        {"btnBare", "&Gallery", "Show the gallery"},
        {"btnNamed", "&Gallery", "Show the gallery"}, // a caption that is the name is a default
    };
    for (const auto& b : buttons) {
        auto* button = dynamic_cast<TButton*>(loaded->FindComponent(b.Name));
        ASSERT_TRUE(button) << b.Name;
        EXPECT_EQ(button->Action(), action);
        EXPECT_EQ(button->Caption(), b.Caption) << b.Name;
        EXPECT_EQ(button->Hint(), b.Hint) << b.Name;
        // None of the buttons states an enabled state, so the action's False reaches all three,
        // btnOwn included.
        EXPECT_FALSE(button->Enabled()) << b.Name;
    }
    // The protection ends with loading: btnOwn kept Own until now, and this change replaces it.
    action->SetCaption("Later");
    EXPECT_EQ(dynamic_cast<TButton*>(loaded->FindComponent("btnOwn"))->Caption(), "Later")
        << "after loading, changes reach every linked button";

    // Deleting a component must clear the references others hold to it: first the list's images,
    // then the action's list. The action itself outlives its list and can still be asked.
    delete loaded->FindComponent("il16");
    EXPECT_EQ(list->Images(), nullptr);
    delete list;
    EXPECT_EQ(action->ActionList(), nullptr);
}

} // namespace
