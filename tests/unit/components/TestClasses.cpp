/*
 * Provides the components that the tests load, link and destroy, and makes what happens to them
 * visible. The KESTAVO_DEFINE_CLASS blocks tie the names used in form text to accessors and
 * handlers, which is how the reader reaches these objects. Several setters, the loading hooks and
 * the item's destructor then append to one shared log, with the component's name and its state at
 * that moment. Tests compare these lines in order, so a change to their wording or sequence breaks
 * expectations elsewhere. RegisterTestClasses has to run before a class is looked up by name.
 */
#include "TestClasses.h"

#include "platform/components/FormReader.h"

std::vector<std::string>& TestLog() {
    // Built on first use, so it exists whenever the first line is logged. It is shared by the
    // whole program, and each test that reads it has to clear it first.
    static std::vector<std::string> log;
    return log;
}

// The letters come in fixed order, so loading and reading together give "[LR]" and no state at all
// gives "[]".
std::string StateText(const TComponent* c) {
    std::string s = "[";
    if (c->HasState(csLoading)) s += "L";
    if (c->HasState(csReading)) s += "R";
    if (c->HasState(csDestroying)) s += "D";
    return s + "]";
}

namespace {
void Log(const TComponent* c, const std::string& what) {
    TestLog().push_back(c->Name() + " " + what + " " + StateText(c));
}
// Lets a setter log a cleared reference without following a null pointer.
std::string NameOf(const TComponent* c) {
    return c ? c->Name() : "nil";
}
} // namespace

namespace {
// Leaves value untouched and returns false for an unknown name, so the caller can report it.
// HIGH_SET gives 200; case counts.
bool TestCharsetIdent(const std::string& ident, int& value) {
    if (ident == "LOW_SET")
        value = 1;
    else if (ident == "HIGH_SET")
        value = 200;
    else
        return false;
    return true;
}
} // namespace

KESTAVO_DEFINE_CLASS(TTestFont, TPersistent, [](auto& c) {
    // The last argument lets Charset take names as well as numbers. Width has none, so an
    // identifier there is refused.
    c.Integer("Charset", &TTestFont::Charset, &TTestFont::SetCharset, &TestCharsetIdent);
    c.String("Name", &TTestFont::Name, &TTestFont::SetName);
    c.Integer("Height", &TTestFont::Height, &TTestFont::SetHeight);
    c.Color("Color", &TTestFont::Color, &TTestFont::SetColor);
})

KESTAVO_DEFINE_CLASS(TTestItem, TComponent, [](auto& c) {
    // Allows the class to be created by name. A class without this, such as TTestAbstract, is
    // known to the registry but cannot be made from text.
    c.Factory();
    c.String("Caption", &TTestItem::Caption, &TTestItem::SetCaption);
    c.Integer("Width", &TTestItem::Width, &TTestItem::SetWidth);
    c.Integer("Small", &TTestItem::Small, &TTestItem::SetSmall);
    c.Integer("Count", &TTestItem::Count, &TTestItem::SetCount);
    c.Boolean("Enabled", &TTestItem::Enabled, &TTestItem::SetEnabled);
    c.Enum("Align", &TTestItem::Align, &TTestItem::SetAlign);
    // The word template is needed because the type of c depends on the lambda's auto parameter;
    // without it the < would be read as less than.
    c.template Set<TTestAnchorKind>("Anchors", &TTestItem::Anchors, &TTestItem::SetAnchors);
    c.Color("Color", &TTestItem::Color, &TTestItem::SetColor);
    // Has a getter and no setter: the text changes the font's own properties and cannot replace
    // the font.
    c.Object("Font", &TTestItem::Font);
    c.Strings("Lines", &TTestItem::SetLines);
    c.template Component<TTestItem>("Buddy", &TTestItem::Buddy, &TTestItem::SetBuddy);
    // Accepts any component, so it may point at the form, while Buddy takes only a TTestItem and
    // refuses it.
    c.template Component<TComponent>("Target", &TTestItem::Target, &TTestItem::SetTarget);
    c.template Event<TTestNotifyEvent>("OnClick", &TTestItem::SetOnClick);
    c.template Event<TTestChangeEvent>("OnChange", &TTestItem::SetOnChange);
})

KESTAVO_DEFINE_CLASS(TTestPanel, TTestItem, [](auto& c) { c.Factory(); })

KESTAVO_DEFINE_CLASS(TTestAbstract, TComponent, [](auto&) {})

KESTAVO_DEFINE_CLASS(TTestForm, TComponent, [](auto& c) {
    c.String("Caption", &TTestForm::Caption, &TTestForm::SetCaption);
    c.template Component<TTestItem>("ActiveItem", &TTestForm::ActiveItem,
                                    &TTestForm::SetActiveItem);
    // Makes the handler known by name, so an event in the text can be bound to it if its type
    // fits.
    c.Method("ItemClick", &TTestForm::ItemClick);
    c.Method("ItemChange", &TTestForm::ItemChange);
})

KESTAVO_DEFINE_CLASS(TTestMainForm, TTestForm,
                     [](auto& c) { c.Method("MainClick", &TTestMainForm::MainClick); })

void RegisterTestClasses() {
    // The results are dropped; the calls matter because they make the classes known. Repeating
    // them does no harm, as each test does so.
    TTestFont::StaticClassInfo();
    TTestItem::StaticClassInfo();
    TTestPanel::StaticClassInfo();
    TTestAbstract::StaticClassInfo();
    TTestForm::StaticClassInfo();
    TTestMainForm::StaticClassInfo();
}

// ---------------------------------------------------------------------------------------------

TTestItem::~TTestItem() {
    // Runs before the base class destructors, while the name and the owner can still be asked for.
    TestLog().push_back(Name() + " destroyed, owner " +
                        (Owner() ? Owner()->Name() + " " + StateText(Owner()) : "nil"));
}

void TTestItem::SetCaption(const std::string& value) {
    FCaption = value;
    Log(this, "Caption=" + value);
}

void TTestItem::SetCount(int value) {
    // Throws before the field is written, so a refused value leaves the old one. 1000 itself is
    // accepted.
    if (value > 1000) throw EInvalidOperation("A test item counts to 1000 at most");
    FCount = value;
}

void TTestItem::SetBuddy(TTestItem* value) {
    // Asks for no notice, so the pointer is cleared only if the buddy shares this item's owner or
    // a notice was arranged otherwise.
    FBuddy = value;
    Log(this, "Buddy=" + NameOf(value));
}

void TTestItem::SetTarget(TComponent* value) {
    FTarget = value;
    // The target may have another owner, and then only this subscription brings the notice that
    // clears FTarget.
    if (value) value->FreeNotification(this);
}

void TTestItem::SetOnClick(const TTestNotifyEvent& value) {
    FOnClick = value;
    Log(this, "OnClick bound");
}

void TTestItem::SetParentComponent(TComponent* parent) {
    FParent = parent;
    Log(this, "Parent=" + NameOf(parent));
}

void TTestItem::ReadFormState(TReader& reader) {
    Log(this, "ReadFormState begin");
    // The properties and child objects are read in here, so their log lines fall between the two
    // written around it.
    TTestCounted::ReadFormState(reader);
    Log(this, "ReadFormState end");
}

void TTestItem::AfterLoad() {
    TTestCounted::AfterLoad();
    Log(this, "AfterLoad");
}

void TTestItem::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    TTestCounted::ComponentNotification(AComponent, Operation);
    if (Operation != TOperation::opRemove) return;
    // Two separate checks, because one component can be both buddy and target and both pointers
    // must then go.
    if (AComponent == FBuddy) {
        FBuddy = nullptr;
        Log(this, "lost Buddy " + AComponent->Name());
    }
    if (AComponent == FTarget) {
        FTarget = nullptr;
        Log(this, "lost Target " + AComponent->Name());
    }
}

void TTestPanel::ReadFormState(TReader& reader) {
    TTestItem::ReadFormState(reader);
    // Comes after the inherited call, so it follows "ReadFormState end" and the panel's children
    // are complete.
    Log(this, "attached to " + NameOf(GetParentComponent()));
}

void TTestForm::SetCaption(const std::string& value) {
    FCaption = value;
    Log(this, "Caption=" + value);
}

void TTestForm::SetActiveItem(TTestItem* value) {
    FActiveItem = value;
    Log(this, "ActiveItem=" + NameOf(value));
}

void TTestForm::ReadFormState(TReader& reader) {
    Log(this, "ReadFormState begin");
    TTestCounted::ReadFormState(reader);
    Log(this, "ReadFormState end");
}

void TTestForm::AfterLoad() {
    TTestCounted::AfterLoad();
    Log(this, "AfterLoad");
}

void TTestForm::ItemChange(TObject* sender, int value) {
    // Goes into the same list as the senders of clicks, so the order across both handlers is kept.
    Clicks.push_back(sender);
    LastChange = value;
}

void TTestForm::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    TTestCounted::ComponentNotification(AComponent, Operation);
    // Without this the form would keep a pointer to a freed item. Unlike the items, it clears the
    // field without a log line.
    if (Operation == TOperation::opRemove && AComponent == FActiveItem) FActiveItem = nullptr;
}
