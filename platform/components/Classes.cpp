/*
 * Gives components their names, their owners and the notices that go out when one is removed. An
 * owner keeps raw pointers in FComponents and deletes what they point to; FFreeNotifies links
 * components outside that relation, with an entry on both sides. Destruction has a fixed order:
 * the destroying flag, the notices, the owned components, then the exit from the owner's list.
 * Both lists can shrink while notices and deletions run, so those loops look at the current size
 * again and keep no iterators.
 */
#include "platform/components/Classes.h"

#include <algorithm>

#include "platform/components/FormReader.h"
#include "platform/components/TypInfo.h"

namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

} // namespace

// The sizes are compared first because std::equal reads b for as long as a lasts.
bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

bool IsValidIdent(const std::string& ident) {
    if (ident.empty() || !IsIdentStart(ident[0])) return false;
    return std::all_of(ident.begin() + 1, ident.end(),
                       [](char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); });
}

// ---------------------------------------------------------------------------------------------
// TPersistent

const TClassInfo& TPersistent::StaticClassInfo() {
    // The initialiser of a static local runs once, so the class is registered on the first call
    // only; ci is static as well, so the returned reference stays valid.
    static const TClassInfo& info = []() -> const TClassInfo& {
        static TClassInfo ci;
        ci.Name = "TPersistent";
        RegisterClassInfo(ci);
        return ci;
    }();
    return info;
}

const std::string& TPersistent::ClassName() const {
    return ClassType()->Name;
}

bool TPersistent::InheritsFrom(const TClassInfo& cls) const {
    return ClassType()->InheritsFrom(cls);
}

void TPersistent::Assign(const TPersistent& source) {
    throw EConvertError("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

// ---------------------------------------------------------------------------------------------
// TComponent

KESTAVO_DEFINE_CLASS(TComponent, TPersistent,
                     [](auto& c) { c.Integer("Tag", &TComponent::Tag, &TComponent::SetTag); })

TComponent::TComponent(TComponent* AOwner) {
    // The derived constructors have not run yet, so the insert notice reaches the others while
    // this is still a plain TComponent without a name, which also rules out a name clash.
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    Destroying();
    NotifyRemoval();
    DestroyComponents();
    // Remove and not RemoveComponent, since NotifyRemoval has already told the owner's components.
    if (FOwner) FOwner->Remove(this);
}

void TComponent::SetName(const std::string& value) {
    if (value == FName) return;
    // An empty name is allowed, and more than one component of an owner may have it.
    if (!value.empty() && !IsValidIdent(value))
        throw EInvalidOperation("'" + value + "' is not a valid component name");
    // Changing only the case of the own name is no clash.
    if (FOwner && !value.empty() && !SameText(value, FName) && FOwner->FindComponent(value))
        throw EInvalidOperation("A component named " + value + " already exists");
    FName = value;
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FComponents[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    // Unnamed components store an empty name, so without this test an empty search would return
    // the first of them.
    if (name.empty()) return nullptr;
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component->FOwner == this) return;
    // The clash is tested before the component leaves its old owner, so a refused insertion
    // changes nothing.
    if (!component->FName.empty() && FindComponent(component->FName))
        throw EInvalidOperation("A component named " + component->FName + " already exists");
    if (component->FOwner) component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    ComponentNotification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component->FOwner != this) return;
    // The notice goes out while the component is still in the list, so the component and those it
    // owns hear it too.
    ComponentNotification(component, TOperation::opRemove);
    Remove(component);
}

void TComponent::Remove(TComponent* component) {
    std::erase(FComponents, component);
    component->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this) return;
    // Components of one owner already hear of each other through the owner.
    if (FOwner && component->FOwner == FOwner) return;
    // The link goes both ways, so whichever of the two goes first unhooks itself from the
    // other and no list keeps a pointer to a destroyed component.
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) != FFreeNotifies.end())
        return;
    FFreeNotifies.push_back(component);
    component->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    std::erase(FFreeNotifies, component);
    std::erase(component->FFreeNotifies, this);
}

void TComponent::ReadFormState(TReader& reader) {
    if (TComponent* parent = reader.Parent()) SetParentComponent(parent);
    reader.ReadData(this);
}

void TComponent::AfterLoad() {
    ClearState(csLoading);
}

void TComponent::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    if (Operation == TOperation::opRemove) RemoveFreeNotification(AComponent);
    // A receiver may free components of its own while it is told, so the list is walked by
    // index against its current length.
    for (std::size_t i = FComponents.size(); i-- > 0;)
        if (i < FComponents.size()) FComponents[i]->ComponentNotification(AComponent, Operation);
}

void TComponent::DestroyComponents() {
    // Each owned component leaves the list from its own destructor.
    while (!FComponents.empty()) delete FComponents.back();
}

void TComponent::NotifyRemoval() {
    if (FOwner) FOwner->ComponentNotification(this, TOperation::opRemove);
    // Each link is cut on both sides before the receiver is told. The loop thus ends whatever the
    // receiver does, and the receiver may unhook other components or free itself meanwhile.
    while (!FFreeNotifies.empty()) {
        TComponent* other = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        std::erase(other->FFreeNotifies, this);
        other->ComponentNotification(this, TOperation::opRemove);
    }
}
