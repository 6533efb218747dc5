/*
 * Commands and the links and lists that refer to them, all held as raw pointers recorded on both
 * sides, so whichever object goes first must clear the other's pointer. A property setter goes
 * through Update, which stores a new value and calls Change, and Change runs the callback of each
 * linked client. Joining or leaving an action list changes only the two sides' records and tells
 * no client. The image list is borrowed in the same spirit and dropped when its removal is
 * announced.
 */
#include "platform/stock/ActnList.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// TBasicActionLink

TBasicActionLink::TBasicActionLink(std::function<void(TBasicAction*)> onChange)
    : FOnChange(std::move(onChange)) {}

TBasicActionLink::~TBasicActionLink() {
    SetAction(nullptr);
}

// Leaves the old action before joining the new one, so a link stands in at most one client list,
// and once in it. The callback is not run here; a client that wants the new action's values must
// read them itself.
void TBasicActionLink::SetAction(TBasicAction* value) {
    if (FAction == value) return;
    if (FAction) std::erase(FAction->FClients, this);
    FAction = value;
    if (FAction) FAction->FClients.push_back(this);
}

// ---------------------------------------------------------------------------------------------
// TBasicAction

KESTAVO_DEFINE_CLASS(TBasicAction, TComponent, [](auto&) {})

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
    // Writes the field directly, because SetAction would erase from FClients while this loop walks
    // it.
    for (TBasicActionLink* client : FClients) client->FAction = nullptr;
}

bool TBasicAction::Execute() {
    if (!FOnExecute) return false;
    FOnExecute(this);
    return true;
}

void TBasicAction::Change() {
    // A client may drop its link while it is told.
    const std::vector<TBasicActionLink*> clients = FClients;
    for (TBasicActionLink* client : clients) {
        // The copy may still hold a link that an earlier callback unlinked or destroyed, so the
        // pointer is only compared with the live list before it is used. The action itself must
        // outlive the loop.
        if (std::find(FClients.begin(), FClients.end(), client) == FClients.end()) continue;
        if (client->FOnChange) client->FOnChange(this);
    }
}

// ---------------------------------------------------------------------------------------------
// TCustomAction

KESTAVO_DEFINE_CLASS(TCustomAction, TBasicAction, [](auto&) {})

TCustomAction::TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TCustomAction::~TCustomAction() {
    SetActionList(nullptr);
}

bool TCustomAction::Execute() {
    return FEnabled && TBasicAction::Execute();
}

// An equal value ends here, so a client that writes the same value back starts no new round. The
// field is stored before Change, so callbacks read the new value.
template <class V> void TCustomAction::Update(V& field, const V& value) {
    if (field == value) return;
    field = value;
    Change();
}

void TCustomAction::SetCaption(const std::string& value) {
    Update(FCaption, value);
}

void TCustomAction::SetEnabled(bool value) {
    Update(FEnabled, value);
}

void TCustomAction::SetHint(const std::string& value) {
    Update(FHint, value);
}

void TCustomAction::SetImageIndex(int value) {
    Update(FImageIndex, value);
}

void TCustomAction::SetVisible(bool value) {
    Update(FVisible, value);
}

void TCustomAction::SetActionList(TCustomActionList* value) {
    if (FActionList == value) return;
    if (FActionList) std::erase(FActionList->FActions, this);
    FActionList = value;
    if (FActionList) FActionList->FActions.push_back(this);
}

TComponent* TCustomAction::GetParentComponent() const {
    return FActionList;
}

// A parent that is null or not an action list leaves the present list as it was.
void TCustomAction::SetParentComponent(TComponent* AParent) {
    if (auto* list = dynamic_cast<TCustomActionList*>(AParent)) SetActionList(list);
}

KESTAVO_DEFINE_CLASS(TAction, TCustomAction, [](auto& c) {
    c.Factory();
    c.String("Caption", &TAction::Caption, &TAction::SetCaption);
    c.Boolean("Enabled", &TAction::Enabled, &TAction::SetEnabled);
    c.String("Hint", &TAction::Hint, &TAction::SetHint);
    c.Integer("ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex);
    c.Boolean("Visible", &TAction::Visible, &TAction::SetVisible);
    c.template Event<TNotifyEvent>("OnExecute", &TAction::SetOnExecute);
})

TAction::TAction(TComponent* AOwner) : TCustomAction(AOwner) {}

// ---------------------------------------------------------------------------------------------
// TCustomActionList

KESTAVO_DEFINE_CLASS(TCustomActionList, TComponent, [](auto&) {})

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomActionList::~TCustomActionList() {
    // SetActionList would erase from FActions during this loop, so the field is cleared directly.
    for (TCustomAction* action : FActions) action->FActionList = nullptr;
}

TCustomAction* TCustomActionList::Actions(int index) const {
    // The check comes before the cast, which would turn -1 into a huge index. With three actions,
    // 0 to 2 pass.
    if (index < 0 || index >= ActionCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FActions[static_cast<std::size_t>(index)];
}

void TCustomActionList::SetImages(TCustomImageList* value) {
    if (FImages == value) return;
    if (FImages) RemoveFreeNotification(FImages);
    FImages = value;
    // Asks to hear of the image list's end; ComponentNotification then clears FImages, so no
    // dangling pointer stays.
    if (FImages) FreeNotification(FImages);
}

void TCustomActionList::ComponentNotification(TComponent* AComponent, TOperation Operation) {
    TComponent::ComponentNotification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FImages) FImages = nullptr;
}

KESTAVO_DEFINE_CLASS(TActionList, TCustomActionList, [](auto& c) {
    c.Factory();
    c.template Component<TCustomImageList>("Images", &TActionList::Images, &TActionList::SetImages);
})

TActionList::TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
