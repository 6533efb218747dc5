// Small component classes for the component-model and form-reader tests. Each records what
// is done to it in a shared log, with its component state at that moment, so tests can check
// the order of the loading protocol.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/components/Classes.h"
#include "platform/components/TypInfo.h"

enum TTestAlign { alNone, alTop, alClient };
KESTAVO_ENUM(TTestAlign, "TTestAlign", "alNone", "alTop", "alClient")

enum TTestAnchorKind { akLeft, akTop, akRight, akBottom };
KESTAVO_ENUM(TTestAnchorKind, "TTestAnchors", "akLeft", "akTop", "akRight", "akBottom")
using TTestAnchors = TSet<TTestAnchorKind>;

using TTestNotifyEvent = std::function<void(TObject*)>;
using TTestChangeEvent = std::function<void(TObject*, int)>;

// The shared record of hooks and setters; cleared by each test.
std::vector<std::string>& TestLog();
// "[LR]" style text of the loading (L), reading (R) and destroying (D) flags.
std::string StateText(const TComponent* c);

class TTestFont : public TPersistent {
    KESTAVO_CLASS_INFO
public:
    const std::string& Name() const { return FName; }
    void SetName(const std::string& value) { FName = value; }
    int Height() const { return FHeight; }
    void SetHeight(int value) { FHeight = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    // Written by number or by one of the names "LOW_SET" (1) and "HIGH_SET" (200).
    int Charset() const { return FCharset; }
    void SetCharset(int value) { FCharset = value; }

private:
    std::string FName;
    int FHeight = 0;
    TColor FColor = clBlack;
    int FCharset = 0;
};

// Counts the live instances of the test components, so a test can see that a failed load
// freed all it made.
class TTestCounted : public TComponent {
public:
    explicit TTestCounted(TComponent* AOwner) : TComponent(AOwner) { ++FLive; }
    ~TTestCounted() override { --FLive; }
    static int Live() { return FLive; }

private:
    static inline int FLive = 0;
};

class TTestItem : public TTestCounted {
    KESTAVO_CLASS_INFO
public:
    explicit TTestItem(TComponent* AOwner) : TTestCounted(AOwner) {}
    ~TTestItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    std::int16_t Small() const { return FSmall; }
    void SetSmall(std::int16_t value) { FSmall = value; }
    // At most 1000; more is refused by the setter itself.
    int Count() const { return FCount; }
    void SetCount(int value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    TTestAlign Align() const { return FAlign; }
    void SetAlign(TTestAlign value) { FAlign = value; }
    TTestAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TTestAnchors value) { FAnchors = value; }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; }
    TTestFont* Font() { return &FFont; }
    const std::vector<std::string>& Lines() const { return FLines; }
    void SetLines(const std::vector<std::string>& value) { FLines = value; }
    // A reference to another item of the form; cleared when that item goes.
    TTestItem* Buddy() const { return FBuddy; }
    void SetBuddy(TTestItem* value);
    // A reference to any component of the form, the form itself included.
    TComponent* Target() const { return FTarget; }
    void SetTarget(TComponent* value);
    const TTestNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(const TTestNotifyEvent& value);
    const TTestChangeEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TTestChangeEvent& value) { FOnChange = value; }

    TComponent* GetParentComponent() const override { return FParent; }
    void SetParentComponent(TComponent* parent) override;
    void ReadFormState(TReader& reader) override;
    void AfterLoad() override;

protected:
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override;

private:
    std::string FCaption;
    int FWidth = 0;
    std::int16_t FSmall = 0;
    int FCount = 0;
    bool FEnabled = true;
    TTestAlign FAlign = alNone;
    TTestAnchors FAnchors;
    TColor FColor = clWindow;
    TTestFont FFont;
    std::vector<std::string> FLines;
    TTestItem* FBuddy = nullptr;
    TComponent* FTarget = nullptr;
    TComponent* FParent = nullptr;
    TTestNotifyEvent FOnClick;
    TTestChangeEvent FOnChange;
};

// A container that, like a page of a page control, does more after the base read step.
class TTestPanel : public TTestItem {
    KESTAVO_CLASS_INFO
public:
    explicit TTestPanel(TComponent* AOwner) : TTestItem(AOwner) {}
    void ReadFormState(TReader& reader) override;
};

// Registered without a factory: it cannot be created from a description.
class TTestAbstract : public TComponent {
    KESTAVO_CLASS_INFO
public:
    explicit TTestAbstract(TComponent* AOwner) : TComponent(AOwner) {}
};

class TTestForm : public TTestCounted {
    KESTAVO_CLASS_INFO
public:
    explicit TTestForm(TComponent* AOwner = nullptr) : TTestCounted(AOwner) {}

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    TTestItem* ActiveItem() const { return FActiveItem; }
    void SetActiveItem(TTestItem* value);

    void ReadFormState(TReader& reader) override;
    void AfterLoad() override;

    // Published handlers.
    void ItemClick(TObject* sender) { Clicks.push_back(sender); }
    void ItemChange(TObject* sender, int value);

    std::vector<TObject*> Clicks;
    int LastChange = 0;

protected:
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override;

private:
    std::string FCaption;
    TTestItem* FActiveItem = nullptr;
};

// A form class made in code that reads a description written for its base class.
class TTestMainForm : public TTestForm {
    KESTAVO_CLASS_INFO
public:
    explicit TTestMainForm(TComponent* AOwner = nullptr) : TTestForm(AOwner) {}
    void MainClick(TObject* sender) { Clicks.push_back(sender); }
};

// Touches every test class once so they are known by name.
void RegisterTestClasses();
