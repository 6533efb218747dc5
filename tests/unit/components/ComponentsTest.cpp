/*
 * Checks who owns a component, who hears of its coming and going, how names are kept apart, and
 * how class records are looked up, all without reading form text. The ownership tests get a fresh
 * form from the fixture, hang items on it and watch the effects through getters, through the
 * shared TestLog and through a recorder that keeps the notices it receives. The registry tests
 * need no form, but call RegisterTestClasses first so that the test classes can be found by name.
 * TestLog outlives a single test, so the fixture empties it each time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestClasses.h"

namespace {

using TLog = std::vector<std::string>;

// Records every notice it is given.
class TRecorder : public TComponent {
public:
    using TComponent::TComponent;
    // Holds the name as it was when the notice came: a component announced before it is named
    // leaves "insert " with nothing after the blank.
    TLog Notices;

protected:
    void ComponentNotification(TComponent* AComponent, TOperation Operation) override {
        TComponent::ComponentNotification(AComponent, Operation);
        Notices.push_back((Operation == TOperation::opInsert ? "insert " : "remove ") +
                          AComponent->Name());
    }
};

// gtest builds a new fixture object for each test, so no component is carried over from one test
// to the next.
class Ownership : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        TestLog().clear();
        Form->SetName("Form1");
    }
    // The caller gets a bare pointer that the owner will free. A test may delete the item itself,
    // which also takes it off the owner's list. The name is set after construction, so the owner
    // has already announced the item by then.
    TTestItem* NewItem(const char* name, TComponent* owner = nullptr) {
        auto* item = new TTestItem(owner ? owner : Form.get());
        item->SetName(name);
        return item;
    }
    std::unique_ptr<TTestForm> Form = std::make_unique<TTestForm>();
};

TEST_F(Ownership, OwnerFreesItsComponentsLastCreatedFirst) {
    TTestItem* a = NewItem("A");
    TTestItem* b = NewItem("B");
    NewItem("C");
    ASSERT_EQ(Form->ComponentCount(), 3);
    // The index follows the order of creation: A is 0, B is 1, C is 2.
    EXPECT_EQ(Form->Components(1), b);
    EXPECT_EQ(a->Owner(), Form.get());

    // After this the pointers a and b dangle, so only the log and the live count may be looked at.
    Form.reset();
    // Each goes while its owner is already in the destroying state.
    EXPECT_EQ(TestLog(), (TLog{"C destroyed, owner Form1 [D]", "B destroyed, owner Form1 [D]",
                               "A destroyed, owner Form1 [D]"}));
    EXPECT_EQ(TTestCounted::Live(), 0);
}

TEST_F(Ownership, FreedComponentLeavesItsOwner) {
    NewItem("A");
    TTestItem* b = NewItem("B");
    TTestItem* c = NewItem("C");
    // With A, B and C at 0, 1 and 2, freeing B closes the gap: C moves to index 1 and index 2 is
    // out of range.
    delete b;
    ASSERT_EQ(Form->ComponentCount(), 2);
    EXPECT_EQ(Form->Components(1), c);
    EXPECT_EQ(Form->FindComponent("B"), nullptr);
    EXPECT_THROW(Form->Components(2), EListError);
    EXPECT_THROW(Form->Components(-1), EListError);
}

TEST_F(Ownership, ComponentsOfOneOwnerHearOfEachOthersRemoval) {
    auto* recorder = new TRecorder(Form.get());
    recorder->SetName("Rec");
    TTestItem* a = NewItem("A");
    TTestItem* b = NewItem("B");
    // SetBuddy asks for no notice. Sharing an owner is what gets a told about b.
    a->SetBuddy(b);
    Form->SetActiveItem(b);
    EXPECT_EQ(recorder->Notices, (TLog{"insert ", "insert "}))
        << "components are announced when they join, before they are named";

    recorder->Notices.clear();
    delete b;
    EXPECT_EQ(a->Buddy(), nullptr);
    EXPECT_EQ(Form->ActiveItem(), nullptr) << "the owner itself is told too";
    EXPECT_EQ(recorder->Notices, TLog{"remove B"});

    recorder->Notices.clear();
    // Sends the same notice as a deletion but leaves the object alive and without an owner, so the
    // test has to delete it.
    Form->RemoveComponent(a);
    EXPECT_EQ(recorder->Notices, TLog{"remove A"});
    EXPECT_EQ(a->Owner(), nullptr);
    EXPECT_EQ(Form->FindComponent("A"), nullptr);
    delete a;
}

TEST_F(Ownership, FreeNotificationReachesComponentsOfOtherOwners) {
    TTestForm other;
    other.SetName("Other");
    TTestItem* target = NewItem("Target");
    TTestItem* watcher = NewItem("Watcher", &other);
    // The two have different owners, so the notice depends on the FreeNotification call inside
    // SetTarget.
    watcher->SetTarget(target);
    delete target;
    EXPECT_EQ(watcher->Target(), nullptr);
    // The first "Target" is the property and the second the name of the freed item. This is the
    // last entry because the item logs its own destruction before its base class destructors run
    // and send the notice.
    EXPECT_EQ(TestLog().back(), "Watcher lost Target Target []");

    // The link goes both ways: a subscriber that goes first is not told later (the sanitizer
    // build would see the dangling call).
    TTestItem* target2 = NewItem("Target2");
    watcher->SetTarget(target2);
    delete watcher;
    delete target2;
}

TEST_F(Ownership, RemovedFreeNotificationIsNotTold) {
    TTestForm other;
    TTestItem* target = NewItem("Target");
    TTestItem* watcher = NewItem("Watcher", &other);
    watcher->SetTarget(target);
    target->RemoveFreeNotification(watcher);
    TestLog().clear();
    delete target;
    // Compares the stored address only; the freed item is not touched through it.
    EXPECT_EQ(watcher->Target(), target) << "no notice arrived";
    // Drops the stale pointer before other goes out of scope and frees the watcher.
    watcher->SetTarget(nullptr);
}

TEST_F(Ownership, InsertComponentMovesBetweenOwners) {
    TTestForm other;
    auto* recorder = new TRecorder(&other);
    TTestItem* a = NewItem("A");
    other.InsertComponent(a);
    EXPECT_EQ(a->Owner(), &other);
    EXPECT_EQ(Form->ComponentCount(), 0);
    // The item was named before the move, so this insert notice carries its name.
    EXPECT_EQ(recorder->Notices, TLog{"insert A"});

    // A name taken in the new owner keeps the component where it was.
    NewItem("B");
    TTestItem* b2 = NewItem("b", &other);
    EXPECT_THROW(Form->InsertComponent(b2), EInvalidOperation);
    EXPECT_EQ(b2->Owner(), &other);
}

TEST_F(Ownership, NamesAreUniqueIdentifiersIgnoringCase) {
    TTestItem* a = NewItem("Alpha");
    EXPECT_EQ(Form->FindComponent("ALPHA"), a);
    EXPECT_EQ(Form->FindComponent(""), nullptr);
    EXPECT_EQ(Form->FindComponent("Alph"), nullptr);

    TTestItem* b = NewItem("Beta");
    EXPECT_THROW(b->SetName("alpha"), EInvalidOperation);
    EXPECT_EQ(b->Name(), "Beta");
    // The clash check has to leave out the component being renamed, or "Alpha" would block its own
    // new spelling.
    a->SetName("ALPHA"); // only the case of its own name changes
    EXPECT_EQ(a->Name(), "ALPHA");

    for (const char* bad : {"1st", "two words", "dash-ed", "é"}) {
        EXPECT_THROW(b->SetName(bad), EInvalidOperation) << bad;
    }
    b->SetName("_b2");
    EXPECT_EQ(b->Name(), "_b2");

    // Unnamed components never clash.
    b->SetName("");
    NewItem("");
    // The three are a, the now unnamed b and the new unnamed item, so two empty names stand side
    // by side.
    EXPECT_EQ(Form->ComponentCount(), 3);
}

TEST(Persistent, AssignRefusesByDefault) {
    RegisterTestClasses();
    TTestFont font;
    TTestItem item(nullptr);
    // Caught by hand because the message is checked as well as the type; FAIL covers the case
    // where nothing is thrown.
    try {
        item.Assign(font);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "Cannot assign a TTestFont to a TTestItem");
    }
}

TEST(ClassRegistry, FindsClassesByNameIgnoringCase) {
    RegisterTestClasses();
    EXPECT_EQ(FindClass("ttestpanel"), &TTestPanel::StaticClassInfo());
    EXPECT_EQ(FindClass("TComponent"), &TComponent::StaticClassInfo());
    EXPECT_EQ(FindClass("TNoSuchClass"), nullptr);
    const TClassInfo* persistent = FindClass("TPersistent");
    ASSERT_NE(persistent, nullptr);
    EXPECT_EQ(persistent->Parent, nullptr);
    EXPECT_EQ(TComponent::StaticClassInfo().Parent, persistent);
    EXPECT_FALSE(TComponent::StaticClassInfo().Create) << "TComponent is not made by name";

    static TClassInfo clash;
    // Differs from TTestItem only in case, which is enough for a clash. The refused record must
    // not replace the one already registered.
    clash.Name = "TTESTITEM";
    EXPECT_THROW(RegisterClassInfo(clash), EInvalidOperation);
    EXPECT_EQ(FindClass("TTestItem"), &TTestItem::StaticClassInfo());
}

TEST(ClassRegistry, LookupsWalkTheParents) {
    RegisterTestClasses();
    TTestPanel panel(nullptr);
    EXPECT_EQ(panel.ClassName(), "TTestPanel");
    EXPECT_TRUE(panel.InheritsFrom(TTestItem::StaticClassInfo()));
    EXPECT_TRUE(panel.InheritsFrom(TPersistent::StaticClassInfo()));
    TTestItem item(nullptr);
    EXPECT_FALSE(item.InheritsFrom(TTestPanel::StaticClassInfo()));

    const TClassInfo& cls = TTestPanel::StaticClassInfo();
    const TPropInfo* tag = cls.FindProperty("tag");
    ASSERT_NE(tag, nullptr);
    // Tag belongs to TComponent. The search climbs from TTestPanel through TTestItem and hands
    // back the very same record, not a copy.
    EXPECT_EQ(tag, TComponent::StaticClassInfo().FindProperty("Tag"));
    EXPECT_EQ(cls.FindProperty("Nope"), nullptr);
    const TPropInfo* small = cls.FindProperty("Small");
    ASSERT_NE(small, nullptr);
    // The registration of Small passes no range, so these limits come from the type of its
    // accessors.
    EXPECT_EQ(small->MinValue, -32768);
    EXPECT_EQ(small->MaxValue, 32767);

    const TClassInfo& mainForm = TTestMainForm::StaticClassInfo();
    // ItemClick is registered on the parent TTestForm and is found by climbing. The search never
    // goes down, so TTestForm does not know MainClick.
    EXPECT_NE(mainForm.FindMethod("itemclick"), nullptr);
    EXPECT_NE(mainForm.FindMethod("MainClick"), nullptr);
    EXPECT_EQ(TTestForm::StaticClassInfo().FindMethod("MainClick"), nullptr);
}

TEST(ClassRegistry, EnumValueNamesMatchExactly) {
    const TEnumInfo& info = TEnumTraits<TTestAlign>::Info();
    EXPECT_EQ(info.ValueOf("alNone"), 0);
    EXPECT_EQ(info.ValueOf("alClient"), 2);
    // Values need the exact case, unlike class, property and method names. A miss gives -1, which
    // cannot be mistaken for the first value, 0.
    EXPECT_EQ(info.ValueOf("alclient"), -1);
    EXPECT_EQ(info.ValueOf(""), -1);
}

} // namespace
