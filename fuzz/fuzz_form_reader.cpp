// Feeds arbitrary bytes to the form-description reader. Besides not crashing, the reader must
// keep its promises on every input: bad input raises EReadError and nothing else, and after a
// failed load the root owns nothing, is in no loading state and refers to no freed component.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/components/FormReader.h"
#include "platform/components/TypInfo.h"

namespace {

// Defines a small form, its controls and a font whose properties cover many kinds of value, from
// strings and sets to component references and events, so that random input reaches many of the
// reader's paths. The class definitions tie the names in the input to getters and setters. The
// entry point sets the classes up once, then loads each input into a fresh TFuzzForm. References
// between components are plain pointers, cleared in ComponentNotification when the component they
// name is removed.
enum TFuzzAlign { alNone, alTop, alBottom, alClient };
using TFuzzNotify = std::function<void(TObject*)>;
using TFuzzKey = std::function<void(TObject*, int)>;

} // namespace

KESTAVO_ENUM(TFuzzAlign, "TFuzzAlign", "alNone", "alTop", "alBottom", "alClient")

namespace {

class TFuzzFont : public TPersistent {
    KESTAVO_CLASS_INFO
public:
    std::string Name() const { return FName; }
    void SetName(const std::string& value) { FName = value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }

private:
    std::string FName;
    int FHeight = 0;
    TColor FColor = 0;
};

class TFuzzControl : public TComponent {
    KESTAVO_CLASS_INFO
public:
    using TComponent::TComponent;
    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    int Left() const { return FLeft; }
    void SetLeft(int value) { FLeft = value; }
    std::int16_t Small() const { return FSmall; }
    // A 16-bit property beside the int ones: 40000 fits Left but lies outside the -32768..32767
    // that this one can hold.
    void SetSmall(std::int16_t value) { FSmall = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    TFuzzAlign Align() const { return FAlign; }
    void SetAlign(TFuzzAlign value) { FAlign = value; }
    TSet<TFuzzAlign> Sides() const { return FSides; }
    void SetSides(TSet<TFuzzAlign> value) { FSides = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    // Hands out the control's own member, which lives and dies with the control. There is no
    // setter, so loaded font properties go into this object.
    TFuzzFont* Font() { return &FFont; }
    void SetLines(const std::vector<std::string>& value) { FLines = value; }
    TFuzzControl* Buddy() const { return FBuddy; }
    void SetBuddy(TFuzzControl* value) { FBuddy = value; }
    TComponent* Target() const { return FTarget; }
    // Asks the target to announce its destruction, so that ComponentNotification can clear the
    // pointer. Null just drops the reference. A former target stays registered, but its notice no
    // longer matches FTarget and leaves it alone.
    void SetTarget(TComponent* value) {
        FTarget = value;
        if (value) value->FreeNotification(this);
    }
    void SetOnClick(const TFuzzNotify& value) { FOnClick = value; }
    void SetOnKey(const TFuzzKey& value) { FOnKey = value; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override { FParent = parent; }
    void AfterLoad() override {
        TComponent::AfterLoad();
        // Touch what the references point at, so a stale one shows up under the sanitizer.
        if (FBuddy) FBuddy->FCaption.size();
        if (FTarget) FTarget->Name().size();
        if (FParent) FParent->Name().size();
    }

protected:
    // Compares addresses only and never reads through AComponent, which may be partly destroyed by
    // now. The three tests are independent because one component can be buddy, target and parent
    // at once.
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override {
        TComponent::ComponentNotification(AComponent, Operation);
        if (Operation != TOperation::opRemove) return;
        if (AComponent == FBuddy) FBuddy = nullptr;
        if (AComponent == FTarget) FTarget = nullptr;
        if (AComponent == FParent) FParent = nullptr;
    }

private:
    std::string FCaption;
    int FLeft = 0;
    std::int16_t FSmall = 0;
    bool FVisible = true;
    TFuzzAlign FAlign = alNone;
    TSet<TFuzzAlign> FSides;
    TColor FColor = 0;
    TFuzzFont FFont;
    std::vector<std::string> FLines;
    TFuzzControl* FBuddy = nullptr;
    TComponent* FTarget = nullptr;
    TComponent* FParent = nullptr;
    TFuzzNotify FOnClick;
    TFuzzKey FOnKey;
};

class TFuzzPanel : public TFuzzControl {
    KESTAVO_CLASS_INFO
public:
    using TFuzzControl::TFuzzControl;
};

class TFuzzForm : public TComponent {
    KESTAVO_CLASS_INFO
public:
    TFuzzForm() : TComponent(nullptr) {}
    TFuzzControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TFuzzControl* value) { FActiveControl = value; }
    void FormClick(TObject*) {}
    void FormKey(TObject*, int) {}

protected:
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override {
        TComponent::ComponentNotification(AComponent, Operation);
        // Without this the form would keep a dangling pointer when a failed load frees its
        // controls, and the entry point's check for a null ActiveControl would fail.
        if (Operation == TOperation::opRemove && AComponent == FActiveControl)
            FActiveControl = nullptr;
    }

private:
    TFuzzControl* FActiveControl = nullptr;
};

} // namespace

KESTAVO_DEFINE_CLASS(TFuzzFont, TPersistent, [](auto& c) {
    c.String("Name", &TFuzzFont::Name, &TFuzzFont::SetName);
    c.Integer("Height", &TFuzzFont::Height, &TFuzzFont::SetHeight);
    c.Color("Color", &TFuzzFont::Color, &TFuzzFont::SetColor);
})

KESTAVO_DEFINE_CLASS(TFuzzControl, TComponent, [](auto& c) {
    // Controls and panels have a factory because the input names them by class. The font and the
    // form need none: one is a member of its control, the other is built by the entry point.
    c.Factory();
    c.String("Caption", &TFuzzControl::Caption, &TFuzzControl::SetCaption);
    c.Integer("Left", &TFuzzControl::Left, &TFuzzControl::SetLeft);
    c.Integer("Small", &TFuzzControl::Small, &TFuzzControl::SetSmall);
    c.Boolean("Visible", &TFuzzControl::Visible, &TFuzzControl::SetVisible);
    c.Enum("Align", &TFuzzControl::Align, &TFuzzControl::SetAlign);
    // The template keyword is required because c has a dependent type in this generic lambda;
    // without it the < would parse as less-than.
    c.template Set<TFuzzAlign>("Sides", &TFuzzControl::Sides, &TFuzzControl::SetSides);
    c.Color("Color", &TFuzzControl::Color, &TFuzzControl::SetColor);
    c.Object("Font", &TFuzzControl::Font);
    c.Strings("Lines", &TFuzzControl::SetLines);
    // Buddy accepts only a TFuzzControl but Target any TComponent, so a reference to the form
    // itself suits the type of Target and not of Buddy.
    c.template Component<TFuzzControl>("Buddy", &TFuzzControl::Buddy, &TFuzzControl::SetBuddy);
    c.template Component<TComponent>("Target", &TFuzzControl::Target, &TFuzzControl::SetTarget);
    c.template Event<TFuzzNotify>("OnClick", &TFuzzControl::SetOnClick);
    c.template Event<TFuzzKey>("OnKey", &TFuzzControl::SetOnKey);
})

KESTAVO_DEFINE_CLASS(TFuzzPanel, TFuzzControl, [](auto& c) { c.Factory(); })

KESTAVO_DEFINE_CLASS(TFuzzForm, TComponent, [](auto& c) {
    c.template Component<TFuzzControl>("ActiveControl", &TFuzzForm::ActiveControl,
                                       &TFuzzForm::SetActiveControl);
    // The two handlers differ in signature, so input can also pair OnClick with FormKey, whose
    // extra int does not fit TFuzzNotify.
    c.Method("FormClick", &TFuzzForm::FormClick);
    c.Method("FormKey", &TFuzzForm::FormKey);
})

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs on the first input only, before any reader exists; the returned true merely gives the
    // static something to hold.
    static const bool registered = [] {
        TFuzzFont::StaticClassInfo();
        TFuzzControl::StaticClassInfo();
        TFuzzPanel::StaticClassInfo();
        TFuzzForm::StaticClassInfo();
        return true;
    }();
    (void)registered;

    // Declared outside the try block so that the handler can still inspect it after the exception
    // has unwound the reader.
    TFuzzForm form;
    try {
        // The view carries its length, so zero bytes inside the input count as data and no
        // terminator is needed.
        TReader(std::string_view(reinterpret_cast<const char*>(data), size))
            .ReadRootComponent(&form);
    } catch (const EReadError&) {
        // Only EReadError arrives here; any other exception escapes and ends the run as a finding,
        // just as the abort does.
        if (form.ComponentCount() != 0 || form.ComponentState() != 0 || form.ActiveControl())
            std::abort();
    }
    return 0;
}
