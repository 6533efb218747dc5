// Actions: a command with a caption, an enabled state, a hint, an image and a handler, shared
// by the controls that run it. A control links to an action and hears of every change of the
// action's properties; an action list gathers actions and gives them an image list.
#pragma once

#include <functional>
#include <vector>

#include "platform/components/Classes.h"
#include "platform/components/TypInfo.h"
#include "platform/graphics/ImageList.h"

class TBasicAction;
class TCustomActionList;

// What ties one client to an action: the action calls OnChange after each change of its
// properties. The link leaves the action when it goes, and an action that goes first leaves
// the link without one.
class TBasicActionLink {
public:
    explicit TBasicActionLink(std::function<void(TBasicAction*)> onChange);
    ~TBasicActionLink();
    TBasicActionLink(const TBasicActionLink&) = delete;
    TBasicActionLink& operator=(const TBasicActionLink&) = delete;

    TBasicAction* Action() const { return FAction; }
    void SetAction(TBasicAction* value);

private:
    friend class TBasicAction;

    TBasicAction* FAction = nullptr;
    std::function<void(TBasicAction*)> FOnChange;
};

class TBasicAction : public TComponent {
    KESTAVO_CLASS_INFO
public:
    explicit TBasicAction(TComponent* AOwner);
    ~TBasicAction() override;

    // Runs OnExecute; false when there is none.
    virtual bool Execute();

    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent value) { FOnExecute = std::move(value); }

protected:
    // Tells every linked client that the action changed.
    void Change();

private:
    friend class TBasicActionLink;

    std::vector<TBasicActionLink*> FClients;
    TNotifyEvent FOnExecute;
};

class TCustomAction : public TBasicAction {
    KESTAVO_CLASS_INFO
public:
    explicit TCustomAction(TComponent* AOwner);
    ~TCustomAction() override;

    // A disabled action does not execute.
    bool Execute() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& value);
    // The action's picture in its list's Images; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool value);

    TCustomActionList* ActionList() const { return FActionList; }
    void SetActionList(TCustomActionList* value);
    // In a form description an action lies inside its action list.
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* AParent) override;

private:
    friend class TCustomActionList;

    template <class V> void Update(V& field, const V& value);

    std::string FCaption;
    bool FEnabled = true;
    std::string FHint;
    int FImageIndex = -1;
    bool FVisible = true;
    TCustomActionList* FActionList = nullptr;
};

class TAction : public TCustomAction {
    KESTAVO_CLASS_INFO
public:
    explicit TAction(TComponent* AOwner);
};

class TCustomActionList : public TComponent {
    KESTAVO_CLASS_INFO
public:
    explicit TCustomActionList(TComponent* AOwner);
    // Its actions stay with their owner and lose the list.
    ~TCustomActionList() override;

    int ActionCount() const { return static_cast<int>(FActions.size()); }
    // EListError out of range.
    TCustomAction* Actions(int index) const;

    // The pictures of the actions' ImageIndex; not owned.
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* value);

protected:
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomAction;

    std::vector<TCustomAction*> FActions;
    TCustomImageList* FImages = nullptr;
};

class TActionList : public TCustomActionList {
    KESTAVO_CLASS_INFO
public:
    explicit TActionList(TComponent* AOwner);
};
