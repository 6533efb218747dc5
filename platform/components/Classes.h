// Persistent objects and components: ownership, names, component states and the
// removal notice. Components are created with an owner, which frees them with itself.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Exceptions.h"
#include "platform/base/Object.h"

class TClassInfo;

// The plain event of the class library: something happened to Sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;
class TReader;

// Compares two names the way the class library compares identifiers: ASCII letters without
// regard to case.
bool SameText(const std::string& a, const std::string& b);
// True for a Pascal identifier: a letter or '_' followed by letters, digits and '_'.
bool IsValidIdent(const std::string& ident);

// Declares the class's run-time type information (defined next to the class, in its .cpp,
// with KESTAVO_DEFINE_CLASS from TypInfo.h).
#define KESTAVO_CLASS_INFO                                                                         \
public:                                                                                            \
    static const TClassInfo& StaticClassInfo();                                                    \
    const TClassInfo* ClassType() const override {                                                 \
        return &StaticClassInfo();                                                                 \
    }                                                                                              \
                                                                                                   \
private:

class TPersistent : public TObject {
public:
    // The registered class of the object: its name and published properties.
    static const TClassInfo& StaticClassInfo();
    virtual const TClassInfo* ClassType() const { return &StaticClassInfo(); }
    // The registered class name, e.g. "TFont".
    const std::string& ClassName() const;
    bool InheritsFrom(const TClassInfo& cls) const;

    // Copies another object's settings. The base refuses with EConvertError
    // ("Cannot assign a TFoo to a TBar"); classes that can copy override it.
    virtual void Assign(const TPersistent& source);
};

enum TComponentStateFlag : std::uint32_t {
    csLoading = 0x01,
    csReading = 0x02,
    csWriting = 0x04,
    csDestroying = 0x08,
    csDesigning = 0x10, // hosted in a form designer: never set on this platform
    csUpdating = 0x20,
};
using TComponentState = std::uint32_t;

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
    KESTAVO_CLASS_INFO
public:
    explicit TComponent(TComponent* AOwner);
    // Enters the destroying state, tells everyone who holds a reference (the owner's other
    // components and those that asked for a free notification) that the component goes,
    // frees the components it owns (last created first) and leaves its owner.
    ~TComponent() override;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Names are unique among the owner's components (compared without regard to case);
    // a clash or a name that is not an identifier raises EInvalidOperation.
    void SetName(const std::string& value);
    std::intptr_t Tag() const { return FTag; }
    void SetTag(std::intptr_t value) { FTag = value; }

    TComponentState ComponentState() const { return FComponentState; }
    bool HasState(TComponentStateFlag flag) const { return (FComponentState & flag) != 0; }

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    // The owned component with this name (case-insensitive), or nullptr.
    TComponent* FindComponent(const std::string& name) const;

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Asks for the removal notice of a component that this one refers to but does not share
    // an owner with.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // The component that contains this one in a form description (a control's parent);
    // the reader sets it before the component's properties are read.
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* /*parent*/) {}

    // Hooks of the loading protocol, run by the form reader (TReader).
    // ReadFormState: the base step reads the component's properties and children.
    virtual void ReadFormState(TReader& reader);
    // AfterLoad: runs after the whole form was read and its references resolved;
    // the base step ends the loading state.
    virtual void AfterLoad();

    // State changes made by the reader and by destruction.
    void SetState(TComponentStateFlag flag) { FComponentState |= flag; }
    void ClearState(TComponentStateFlag flag) { FComponentState &= ~flag; }

protected:
    // The removal notice: Operation opRemove when AComponent is about to be destroyed,
    // opInsert when it was added to this component's owner.
    virtual void ComponentNotification(TComponent* AComponent, TOperation Operation);
    // Sets the destroying state (idempotent). Destructors of classes whose teardown looks at
    // the state call it first, since the base destructor runs last.
    void Destroying() { SetState(csDestroying); }
    // Frees the owned components now (idempotent); the base destructor does it too.
    void DestroyComponents();

private:
    void NotifyRemoval();
    // Takes a component out of the owned list without telling anyone.
    void Remove(TComponent* component);

    TComponent* FOwner = nullptr;
    std::string FName;
    std::intptr_t FTag = 0;
    TComponentState FComponentState = 0;
    std::vector<TComponent*> FComponents;
    std::vector<TComponent*> FFreeNotifies;
};
