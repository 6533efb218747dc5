// Reading a form description of about thirty components: panels holding controls, each with
// its font, colours, anchors, handlers and references, as a main window's description has.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/components/FormReader.h"
#include "platform/components/TypInfo.h"

namespace {

// Times the reading of a form description from text into live components. MakeDescription builds
// the text once, and each pass of BM_ReadForm lets a TReader fill a fresh TBenchForm from it. The
// small classes in between exist only to be filled: they hold plain fields, and the
// KESTAVO_DEFINE_CLASS blocks tie each property name in the text to a getter and setter. A
// property added to the text therefore needs an entry in those blocks, and an enumerator used
// there needs its name in the KESTAVO_ENUM lists.
enum TBenchAnchor { akLeft, akTop, akRight, akBottom };
enum TBenchAlign { alNone, alTop, alBottom, alClient };
using TBenchNotify = std::function<void(TObject*)>;

} // namespace

// The names stand in the order of the enumerators, so a new enumerator needs its name at the same
// position in this list.
KESTAVO_ENUM(TBenchAnchor, "TBenchAnchors", "akLeft", "akTop", "akRight", "akBottom")
KESTAVO_ENUM(TBenchAlign, "TBenchAlign", "alNone", "alTop", "alBottom", "alClient")

namespace {

class TBenchFont : public TPersistent {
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

class TBenchControl : public TComponent {
    KESTAVO_CLASS_INFO
public:
    using TComponent::TComponent;
    std::string Caption() const { return FCaption; }
    void SetCaption(const std::string& value) { FCaption = value; }
    int Left() const { return FLeft; }
    void SetLeft(int value) { FLeft = value; }
    int Top() const { return FTop; }
    void SetTop(int value) { FTop = value; }
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    TBenchAlign Align() const { return FAlign; }
    void SetAlign(TBenchAlign value) { FAlign = value; }
    TSet<TBenchAnchor> Anchors() const { return FAnchors; }
    void SetAnchors(TSet<TBenchAnchor> value) { FAnchors = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    // Returns the control's own font, not a copy. The property has no setter, so lines such as
    // Font.Height = -11 write straight into FFont.
    TBenchFont* Font() { return &FFont; }
    TBenchControl* Buddy() const { return FBuddy; }
    void SetBuddy(TBenchControl* value) { FBuddy = value; }
    void SetOnClick(const TBenchNotify& value) { FOnClick = value; }
    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override { FParent = parent; }

private:
    std::string FCaption;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TBenchAlign FAlign = alNone;
    TSet<TBenchAnchor> FAnchors;
    TColor FColor = 0;
    bool FVisible = true;
    TBenchFont FFont;
    // Plain pointer to another control, not owned. For most controls the text names one that has
    // not been created yet, so the link can only be made once that control exists.
    TBenchControl* FBuddy = nullptr;
    TComponent* FParent = nullptr;
    TBenchNotify FOnClick;
};

class TBenchPanel : public TBenchControl {
    KESTAVO_CLASS_INFO
public:
    using TBenchControl::TBenchControl;
};

class TBenchForm : public TComponent {
    KESTAVO_CLASS_INFO
public:
    // The form has no owner, so BM_ReadForm can keep it on the stack and let it go at the end of
    // each pass.
    TBenchForm() : TComponent(nullptr) {}
    // Empty on purpose of the test: OnClick = ItemClick in the text needs a method of this name on
    // the root form, and nothing here clicks.
    void ItemClick(TObject*) {}
};

} // namespace

KESTAVO_DEFINE_CLASS(TBenchFont, TPersistent, [](auto& c) {
    c.String("Name", &TBenchFont::Name, &TBenchFont::SetName);
    c.Integer("Height", &TBenchFont::Height, &TBenchFont::SetHeight);
    c.Color("Color", &TBenchFont::Color, &TBenchFont::SetColor);
})

KESTAVO_DEFINE_CLASS(TBenchControl, TComponent, [](auto& c) {
    // Controls and panels register a factory because the text names them by class. The form is
    // handed to the reader ready made and the font is part of its control, so neither of those has
    // one.
    c.Factory();
    c.String("Caption", &TBenchControl::Caption, &TBenchControl::SetCaption);
    c.Integer("Left", &TBenchControl::Left, &TBenchControl::SetLeft);
    c.Integer("Top", &TBenchControl::Top, &TBenchControl::SetTop);
    c.Integer("Width", &TBenchControl::Width, &TBenchControl::SetWidth);
    c.Integer("Height", &TBenchControl::Height, &TBenchControl::SetHeight);
    c.Enum("Align", &TBenchControl::Align, &TBenchControl::SetAlign);
    // The lambda's parameter is generic, so a call with explicit template arguments needs the word
    // template before the name.
    c.template Set<TBenchAnchor>("Anchors", &TBenchControl::Anchors, &TBenchControl::SetAnchors);
    c.Color("Color", &TBenchControl::Color, &TBenchControl::SetColor);
    c.Boolean("Visible", &TBenchControl::Visible, &TBenchControl::SetVisible);
    c.Object("Font", &TBenchControl::Font);
    c.template Component<TBenchControl>("Buddy", &TBenchControl::Buddy, &TBenchControl::SetBuddy);
    c.template Event<TBenchNotify>("OnClick", &TBenchControl::SetOnClick);
})

KESTAVO_DEFINE_CLASS(TBenchPanel, TBenchControl, [](auto& c) { c.Factory(); })

KESTAVO_DEFINE_CLASS(TBenchForm, TComponent,
                     [](auto& c) { c.Method("ItemClick", &TBenchForm::ItemClick); })

namespace {

// Five panels of five controls each, plus a few loose controls: 33 components.
std::string MakeDescription() {
    std::string text = "object frmMain: TBenchForm\n";
    // Writes the header and properties of one object but leaves it open. The caller adds further
    // properties or nested objects and then the closing end line.
    auto control = [&](const std::string& cls, const std::string& name, int i,
                       const std::string& buddy) {
        text += "  object " + name + ": " + cls + "\n";
        // The running number i spreads the positions: ctl10 is number 7, which gives Left = 56 and
        // Top = 28.
        text += "    Left = " + std::to_string(8 * i) + "\n    Top = " + std::to_string(4 * i) +
                "\n    Width = 120\n    Height = 24\n";
        // The caption is one string in three parts: quoted text, the character code 169 and quoted
        // text again, so the reader's joining of parts is timed too.
        text += "    Caption = 'Caption of " + name + " '#169' 2026'\n";
        text += "    Anchors = [akLeft, akTop, akRight]\n    Color = clBtnFace\n";
        text += "    Font.Name = 'Tahoma'\n    Font.Height = -11\n    Font.Color = clWindowText\n";
        text += "    Visible = True\n    OnClick = ItemClick\n";
        if (!buddy.empty()) text += "    Buddy = " + buddy + "\n";
    };
    // Numbers all components in the order they are written: panel p gets 6 * p, its controls the
    // next five numbers, and the loose controls 30 to 32.
    int n = 0;
    for (int p = 0; p < 5; ++p) {
        control("TBenchPanel", "pnl" + std::to_string(p), n++, "");
        // Must come before the nested controls, while the panel's own properties are still being
        // written.
        text += "    Align = alTop\n";
        for (int c = 0; c < 5; ++c) {
            // Each control names a control of the next panel, which is read later.
            control("TBenchControl", "ctl" + std::to_string(p) + std::to_string(c), n++,
                    "ctl" + std::to_string((p + 1) % 5) + std::to_string(c));
            // Closes the control but not the panel. The nesting follows from where the end lines
            // stand, since panels and their controls are indented alike.
            text += "  end\n";
        }
        text += "  end\n";
    }
    // The panels are closed by now, so these three belong directly to the form. Their buddy ctl00
    // has already been read, as have the buddies of the last panel, whose index wraps from 4 to 0;
    // the other twenty references point forward.
    for (int i = 0; i < 3; ++i) {
        control("TBenchControl", "lbl" + std::to_string(i), n++, "ctl00");
        text += "  end\n";
    }
    // Closes the root object opened in the first line.
    return text + "end\n";
}

void BM_ReadForm(benchmark::State& state) {
    // Asked for before the loop, so that any work done on the first request for a class record
    // stays out of the timing.
    TBenchForm::StaticClassInfo();
    TBenchPanel::StaticClassInfo();
    TBenchFont::StaticClassInfo();
    const std::string text = MakeDescription();
    int components = 0;
    for (auto _ : state) {
        // A new form for each pass, because reading into a used one would meet components of the
        // same names. Its construction and destruction are part of the measured time.
        TBenchForm form;
        TReader(text).ReadRootComponent(&form);
        components = form.ComponentCount();
        // Fetching the last component keeps the result of the read in use; the index relies on at
        // least one component having been read.
        benchmark::DoNotOptimize(form.Components(components - 1));
    }
    state.counters["components"] = components;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadForm);

} // namespace

BENCHMARK_MAIN();
