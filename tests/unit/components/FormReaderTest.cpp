/*
 * Feeds form descriptions to TReader and checks the component tree that results. One table of rows
 * covers the value syntax, each row setting properties of a single item and checking them through
 * getters. Separate tests follow the order of the loading hooks and the late setting of
 * references. A second table holds faulty descriptions, which must raise EReadError and leave
 * nothing behind but the root and what was made in code. The fixture supplies an empty root form,
 * and TestLog shows in what order and in which state the steps ran.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestClasses.h"
#include "platform/components/FormReader.h"

namespace {

using TLog = std::vector<std::string>;

class FormReading : public ::testing::Test {
protected:
    // Registration has to come before any read, because the reader finds the classes in the text
    // by name.
    void SetUp() override {
        RegisterTestClasses();
        TestLog().clear();
    }
    // The root exists beforehand and is only filled in; the reader creates just the objects
    // described inside it.
    void Load(const std::string& text) { TReader(text).ReadRootComponent(Form.get()); }
    // Searches the root's own list, which holds loaded components however deeply they are nested.
    // Gives null for an unknown name or for a component that is not a TTestItem; a TTestPanel
    // passes, as it derives from it.
    TTestItem* Item(const char* name) const {
        return dynamic_cast<TTestItem*>(Form->FindComponent(name));
    }
    std::unique_ptr<TTestForm> Form = std::make_unique<TTestForm>();
};

// --- values ---------------------------------------------------------------------------------

struct TValueCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters gtest accepts there.
    const char* Name;
    const char* Lines; // property lines of Item1
    // Gets the form as well as the item, because event handlers leave their traces on the form.
    std::function<void(TTestItem&, TTestForm&)> Check;
};

class FormValues : public FormReading, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(FormValues, ReachTheSetter) {
    // The row's text lands inside Item1, so a row may hold several properties parted by line
    // breaks.
    Load(std::string("object Form1: TTestForm\n  object Item1: TTestItem\n") + GetParam().Lines +
         "\n  end\nend\n");
    TTestItem* item = Item("Item1");
    ASSERT_NE(item, nullptr);
    GetParam().Check(*item, *Form);
}

// Inside quotes a doubled quote stands for one, so 'It''s''' reads as It's' and the very last
// quote closes the string. The literal in Utf8InQuotes is split after \x9F because the following e
// would otherwise count as a further hex digit. EmptySet assigns twice, so that the empty set is
// seen to replace a filled one. ColourSigned takes the number as 32 bits: -16777201 is 0xFF00000F,
// the same value as clBtnFace. ColourNumber and ColourHex are one value in two spellings.
const TValueCase ValueCases[] = {
    {"QuotedString", "Caption = 'Hello world'",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Caption(), "Hello world"); }},
    {"EmptyString", "Caption = ''", [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Caption(), ""); }},
    {"DoubledQuote", "Caption = 'It''s'''",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Caption(), "It's'"); }},
    {"CharacterCodes", "Caption = 'Copyright '#169' 2026'#13#10",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Caption(), "Copyright \u00A9 2026\r\n"); }},
    {"HexCodeAndTrademark", "Caption = #$263A'x'#8482",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Caption(), "\u263Ax\u2122"); }},
    {"CodeAbovePlaneZero", "Caption = #128512",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Caption(), "\U0001F600"); }},
    {"Utf8InQuotes",
     "Caption = 'Gr\xC3\xBC\xC3\x9F"
     "e \xE2\x82\xAC'",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Caption(), "Gr\u00FC\u00DFe \u20AC"); }},
    {"JoinedAcrossLines", "Caption =\n      'first ' +\n      'second' + #33",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Caption(), "first second!"); }},
    {"Decimal", "Width = 1012", [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Width(), 1012); }},
    {"Negative", "Width = -11", [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Width(), -11); }},
    {"Hex", "Width = $1F", [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Width(), 31); }},
    {"IntLimits", "Width = -2147483648\n Small = 32767",
     [](TTestItem& i, TTestForm&) {
         // Written as a subtraction because 2147483648 does not fit an int, so the plain negative
         // literal would have a wider type.
         EXPECT_EQ(i.Width(), -2147483647 - 1);
         EXPECT_EQ(i.Small(), 32767);
     }},
    {"WideTag", "Tag = 123456789012",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Tag(), 123456789012); }},
    {"Booleans", "Enabled = False", [](TTestItem& i, TTestForm&) { EXPECT_FALSE(i.Enabled()); }},
    {"Enumeration", "Align = alClient",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Align(), alClient); }},
    {"Set", "Anchors = [akLeft, akTop, akRight]",
     [](TTestItem& i, TTestForm&) {
         // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
         // commas inside the braces.
         EXPECT_EQ(i.Anchors(), (TTestAnchors{akLeft, akTop, akRight}));
     }},
    {"EmptySet", "Anchors = [akBottom]\n Anchors = []",
     [](TTestItem& i, TTestForm&) { EXPECT_TRUE(i.Anchors().Empty()); }},
    {"ColourName", "Color = clBtnFace",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Color(), clBtnFace); }},
    {"ColourNumber", "Color = 14446140",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Color(), 0x00DC6E3Cu); }},
    {"ColourHex", "Color = $00DC6E3C",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Color(), 0x00DC6E3Cu); }},
    {"ColourSigned", "Color = -16777201",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Color(), clBtnFace); }},
    {"NestedObject", "Font.Name = 'Tahoma'\n Font.Height = -11\n Font.Color = clWindowText",
     [](TTestItem& i, TTestForm&) {
         // Each dotted line is applied to the font the item already has; the font object itself is
         // not replaced.
         EXPECT_EQ(i.Font()->Name(), "Tahoma");
         EXPECT_EQ(i.Font()->Height(), -11);
         EXPECT_EQ(i.Font()->Color(), clWindowText);
     }},
    {"IntegerByName", "Font.Charset = HIGH_SET",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Font()->Charset(), 200); }},
    {"IntegerByNumberWhereNamesExist", "Font.Charset = 7",
     [](TTestItem& i, TTestForm&) { EXPECT_EQ(i.Font()->Charset(), 7); }},
    {"StringList", "Lines = (\n 'a'\n 'b' + 'c'\n '')",
     [](TTestItem& i, TTestForm&) {
         // Four literals make three entries: 'b' + 'c' is joined into one, and the empty string
         // keeps its place.
         EXPECT_EQ(i.Lines(), (TLog{"a", "bc", ""}));
     }},
    {"EmptyList", "Lines = ()", [](TTestItem& i, TTestForm&) { EXPECT_TRUE(i.Lines().empty()); }},
    {"NamesIgnoreCase", "CAPTION = 'x'\n font.name = 'y'",
     [](TTestItem& i, TTestForm&) {
         EXPECT_EQ(i.Caption(), "x");
         EXPECT_EQ(i.Font()->Name(), "y");
     }},
    {"Events", "OnClick = ItemClick\n OnChange = itemchange",
     [](TTestItem& i, TTestForm& f) {
         // An unset event must stop the check here, before it is called below.
         ASSERT_TRUE(i.OnClick());
         ASSERT_TRUE(i.OnChange());
         i.OnClick()(&i);
         i.OnChange()(nullptr, 7);
         // Both handlers append their sender to Clicks: the click passes the item, the change
         // passes null along with 7.
         EXPECT_EQ(f.Clicks, (std::vector<TObject*>{&i, nullptr}));
         EXPECT_EQ(f.LastChange, 7);
     }},
    {"BlanksAndCrLf", "\tWidth\t=\t5\r\n\r\n  Small = 6\r",
     [](TTestItem& i, TTestForm&) {
         // The row mixes tabs, a blank line, CR LF and a lone CR at the end; none of them may end
         // up in a value.
         EXPECT_EQ(i.Width(), 5);
         EXPECT_EQ(i.Small(), 6);
     }},
};

// Uses the row's Name in place of a running number, so a failure points straight at its row.
INSTANTIATE_TEST_SUITE_P(Syntax, FormValues, ::testing::ValuesIn(ValueCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormReading, SkipsByteOrderMark) {
    // These are the three bytes of the UTF-8 byte order mark. The last escape ends at the o, which
    // is not a hex digit.
    Load("\xEF\xBB\xBFobject Form1: TTestForm\nend\n");
    EXPECT_EQ(Form->Name(), "Form1");
}

// --- the loading protocol ------------------------------------------------------------------

TEST_F(FormReading, HooksRunInProtocolOrder) {
    // Item1 names Item2 before Item2 is described, so that reference can only be set once the
    // whole tree exists.
    Load(R"(object Form1: TTestForm
  Caption = 'Main'
  ActiveItem = Item2
  object Panel1: TTestPanel
    Caption = 'P'
    object Item1: TTestItem
      Buddy = Item2
      OnClick = ItemClick
    end
  end
  object Item2: TTestItem
    Count = 2
  end
end
)");
    // L stands for loading and R for reading. A child's lines lie between its parent's begin and
    // end, and its parent is set before its properties. The name Form1 shows up in the very first
    // line although the fixture sets none, so the root is named before its ReadFormState runs.
    // References come when R is gone but L is still there, and AfterLoad when both are. Count
    // leaves no line because SetCount does not log; it is checked further down.
    EXPECT_EQ(TestLog(), (TLog{
                             "Form1 ReadFormState begin [LR]",
                             "Form1 Caption=Main [LR]",
                             "Panel1 ReadFormState begin [LR]",
                             "Panel1 Parent=Form1 [LR]",
                             "Panel1 Caption=P [LR]",
                             "Item1 ReadFormState begin [LR]",
                             "Item1 Parent=Panel1 [LR]",
                             "Item1 OnClick bound [LR]",
                             "Item1 ReadFormState end [LR]",
                             "Panel1 ReadFormState end [LR]",
                             "Panel1 attached to Form1 [LR]",
                             "Item2 ReadFormState begin [LR]",
                             "Item2 Parent=Form1 [LR]",
                             "Item2 ReadFormState end [LR]",
                             "Form1 ReadFormState end [LR]",
                             // References only now, in file order, while all are still loading.
                             "Form1 ActiveItem=Item2 [L]",
                             "Item1 Buddy=Item2 [L]",
                             "Form1 AfterLoad []",
                             "Panel1 AfterLoad []",
                             "Item1 AfterLoad []",
                             "Item2 AfterLoad []",
                         }));
    EXPECT_EQ(Form->Name(), "Form1");
    // No state flag may outlast the load, or the components would go on behaving as if they were
    // still being read.
    EXPECT_EQ(Form->ComponentState(), 0u);
    // Everything belongs to the root; containment is the parent.
    ASSERT_EQ(Form->ComponentCount(), 3);
    TTestItem* item1 = Item("Item1");
    // Item1 is described inside Panel1, yet the root owns it. That is why one search on the root
    // finds every loaded name.
    EXPECT_EQ(item1->Owner(), Form.get());
    EXPECT_EQ(item1->GetParentComponent(), Item("Panel1"));
    EXPECT_EQ(item1->Buddy(), Item("Item2")) << "a reference to a component described later";
    EXPECT_EQ(Form->ActiveItem(), Item("Item2"));
    EXPECT_EQ(Item("Item2")->Count(), 2);
}

TEST_F(FormReading, ReferencesReachTheRootAndComponentsMadeInCode) {
    // Already owned by the root before the read, so the text can refer to it without describing
    // it.
    auto* status = new TTestItem(Form.get());
    status->SetName("Status");
    Load(R"(object Form1: TTestForm
  object Item1: TTestItem
    Buddy = status
    Target = FORM1
  end
end
)");
    EXPECT_EQ(Item("Item1")->Buddy(), status);
    // The root is not in its own list of components, so a reference to its name has to be matched
    // apart from that list. As with status above, case does not matter.
    EXPECT_EQ(Item("Item1")->Target(), Form.get());
}

TEST_F(FormReading, RootMayDeriveFromTheDescribedClass) {
    // The text may name the root's class or one of its ancestors. The other way round is an error,
    // see RootClassMoreDerived.
    auto form = std::make_unique<TTestMainForm>();
    TReader(R"(object frmMain: TTestForm
  object Item1: TTestItem
    OnClick = MainClick
    OnChange = ItemChange
  end
end
)")
        .ReadRootComponent(form.get());
    auto* item = dynamic_cast<TTestItem*>(form->FindComponent("Item1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(form->Name(), "frmMain");
    // MainClick exists only on TTestMainForm, so handlers are looked up in the root's real class
    // and not in the class the text names.
    item->OnClick()(item);
    EXPECT_EQ(form->Clicks, std::vector<TObject*>{item});
}

// Counts the root as the first level: Nested(3) gives the root, P1 and P2, followed by three ends.
// With one object on each line, the object at level n stands on line n.
std::string Nested(int depth) {
    std::string text = "object Form1: TTestForm\n";
    for (int i = 1; i < depth; ++i) text += "object P" + std::to_string(i) + ": TTestPanel\n";
    for (int i = 0; i < depth; ++i) text += "end\n";
    return text;
}

TEST_F(FormReading, NestingUpToTheLimitLoads) {
    Load(Nested(MaxFormNesting));
    // The root takes one level, so with a limit of 256 the deepest panel is P255 and its parent is
    // P254.
    auto* deepest = Item(("P" + std::to_string(MaxFormNesting - 1)).c_str());
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->GetParentComponent(),
              Item(("P" + std::to_string(MaxFormNesting - 2)).c_str()));
}

// --- errors --------------------------------------------------------------------------------

struct TErrorCase {
    const char* Name;
    // An owning string, because many rows are put together at run time by InItem or Nested.
    std::string Text;
    std::string Message; // a fragment of the expected message
};

// Line 4 is Item1's first property line; the root already refers to Item1, so a failure after
// that reference was set shows whether the root is left holding a freed component.
std::string InItem(const std::string& lines) {
    return "object Form1: TTestForm\n  ActiveItem = Item1\n  object Item1: TTestItem\n    " +
           lines + "\n  end\nend\n";
}

// A row's message has to appear somewhere in the real one, so a row may leave out the position
// when the wording is what matters.
std::vector<TErrorCase> ErrorCases() {
    // Errors found while applying a value name the component and the property as well as the line.
    // Errors in the syntax itself give the line alone.
    const std::string at4 = "Line 4, component Item1: TTestItem, property ";
    return {
        {"Empty", "", "Line 1: 'object' expected"},
        {"MissingEquals", InItem("Caption 'x'"), "Line 4: '=' expected"},
        {"UnterminatedString", InItem("Caption = 'abc"), "Line 4: Unterminated string"},
        {"InvalidUtf8", InItem("Caption = '\xC3('"), "Line 4: String is not valid UTF-8"},
        {"OverlongUtf8", InItem("Caption = '\xC0\xAF'"), "Line 4: String is not valid UTF-8"},
        {"LoneSurrogate", InItem("Caption = #$D800"), "Line 4: Character code 55296 is a lone"},
        {"CodeTooLarge", InItem("Caption = #1114112"), "Line 4: Character code out of range"},
        {"CodeMissing", InItem("Caption = 'a'#"), "Line 4: Character code expected"},
        {"InvalidCharacter", InItem("Caption = @"), "Line 4: Invalid character $40"},
        {"BadNumber", InItem("Width = 12px"), "Line 4: Invalid number"},
        {"FloatNumber", InItem("Width = 1.5"), "Line 4: Invalid number"},
        {"PlusWithoutString", InItem("Caption = 'a' + 1"), "Line 4: String expected after '+'"},
        {"SetWithoutComma", InItem("Anchors = [akLeft akTop]"), "Line 4: ',' expected"},
        {"NestedList", InItem("Lines = (('a'))"), "Line 4: Value expected"},
        {"UnclosedList", InItem("Lines = ('a'\n"), "Line 4: ')' expected to close the list"},
        {"MissingValue", InItem("Caption = ]"), "Line 4: Value expected"},
        {"MissingEnd", "object Form1: TTestForm\n  object Item1: TTestItem\n  end\n",
         "Line 4: 'end' expected for object Form1"},
        {"TextAfterEnd", "object Form1: TTestForm\nend\nend\n", "Line 3: End of file expected"},
        {"PropertyAfterChild",
         "object Form1: TTestForm\n  object Item1: TTestItem\n  end\n  Caption = 'late'\nend\n",
         "Line 4: 'object' or 'end' expected"},
        {"Inherited", "inherited Form1: TTestForm\nend\n",
         "Line 1: 'inherited' objects are not supported"},
        {"MissingClass", "object Form1 TTestForm\nend\n", "Line 1: ':' expected"},
        {"WrongRootClass", "object Form1: TTestItem\nend\n",
         "Line 1, component Form1: TTestItem: Cannot read a TTestItem into a TTestForm"},
        {"RootClassMoreDerived", "object Form1: TTestMainForm\nend\n",
         "Cannot read a TTestMainForm into a TTestForm"},
        {"UnknownClass", "object Form1: TTestForm\n  object X: TNope\n  end\nend\n",
         "Line 2, component X: TNope: Unknown class TNope"},
        {"NoFactory", "object Form1: TTestForm\n  object X: TTestAbstract\n  end\nend\n",
         "Line 2, component X: TTestAbstract: Class TTestAbstract cannot be created by name"},
        {"NotAComponentClass", "object Form1: TTestForm\n  object X: TTestFont\n  end\nend\n",
         "Class TTestFont cannot be created by name"},
        {"DuplicateName",
         InItem("end\n  object Item2: TTestItem\n  end\n  object ITEM1: TTestPanel"),
         "Line 7, component ITEM1: TTestPanel: A component named ITEM1 already exists"},
        {"NameOfTheRoot", InItem("end\n  object Form1: TTestItem"),
         "Line 5, component Form1: TTestItem: A component named Form1 already exists"},
        {"NameOfCodeMadeComponent", InItem("end\n  object Status: TTestItem"),
         "A component named Status already exists"},
        {"UnknownProperty", InItem("Nope = 1"), at4 + "Nope: Unknown property Nope of TTestItem"},
        {"UnknownSubProperty", InItem("Font.Nope = 1"),
         at4 + "Font.Nope: Unknown property Nope of TTestFont"},
        {"NotAnObject", InItem("Caption.Size = 1"), "Property Caption has no sub-properties"},
        {"ObjectGivenAValue", InItem("Font = 'Tahoma'"),
         at4 + "Font: Property Font takes sub-properties"},
        {"IntegerFromString", InItem("Width = '1'"),
         at4 + "Width: Integer expected, found a string"},
        {"StringFromInteger", InItem("Caption = 12"), "String expected, found an integer"},
        {"BooleanFromInteger", InItem("Enabled = 1"), "True or False expected"},
        {"BooleanWrongCase", InItem("Enabled = true"), "True or False expected"},
        {"EnumFromString", InItem("Align = 'alTop'"), "Identifier expected, found a string"},
        {"SetFromIdentifier", InItem("Anchors = akLeft"), "Set expected, found an identifier"},
        {"ColourFromSet", InItem("Color = []"), "Colour expected, found a set"},
        {"ListWithNumber", InItem("Lines = ('a' 1)"), "String list expected, found an integer"},
        {"StringForList", InItem("Lines = 'a'"), "String list expected, found a string"},
        {"ReferenceFromString", InItem("Buddy = 'Item1'"), "Component name expected"},
        {"HandlerFromString", InItem("OnClick = 'ItemClick'"), "Handler name expected"},
        {"UnknownEnumValue", InItem("Align = alMiddle"), "Unknown value alMiddle of TTestAlign"},
        {"UnknownIntegerName", InItem("Font.Charset = MIDDLE_SET"), "Unknown value MIDDLE_SET"},
        {"IntegerNameWithoutNames", InItem("Width = LOW_SET"),
         "Integer expected, found an identifier"},
        {"EnumValueWrongCase", InItem("Align = alclient"), "Unknown value alclient of TTestAlign"},
        {"UnknownSetValue", InItem("Anchors = [akLeft, akNowhere]"),
         "Unknown value akNowhere of TTestAnchors"},
        {"IntAboveRange", InItem("Width = 2147483648"),
         at4 + "Width: Integer 2147483648 out of range -2147483648..2147483647"},
        {"IntBelowRange", InItem("Width = -2147483649"), "Integer -2147483649 out of range"},
        {"ShortRange", InItem("Small = 32768"), "Integer 32768 out of range -32768..32767"},
        {"HexRange", InItem("Width = $100000000"), "Integer $100000000 out of range"},
        {"BeyondInt64", InItem("Tag = 99999999999999999999"),
         "Integer 99999999999999999999 out of range"},
        {"UnknownColour", InItem("Color = clNope"), at4 + "Color: Unknown colour clNope"},
        {"ColourRange", InItem("Color = 4294967296"), "Colour 4294967296 out of range"},
        {"UnresolvedReference", InItem("Buddy = Nobody"),
         at4 + "Buddy: Unresolved reference to Nobody"},
        {"ReferenceOfWrongClass", InItem("Buddy = Form1"),
         at4 + "Buddy: Reference to Form1, a TTestForm, where a TTestItem is needed"},
        {"UnknownHandler", InItem("OnClick = NoSuchHandler"),
         at4 + "OnClick: Unknown handler NoSuchHandler"},
        {"HandlerOfAnotherForm", InItem("OnClick = MainClick"), "Unknown handler MainClick"},
        {"HandlerOfWrongType", InItem("OnChange = ItemClick"),
         at4 + "OnChange: Handler of the wrong type"},
        {"SetterRefuses", InItem("Count = 5000"),
         at4 + "Count: A test item counts to 1000 at most"},
        {"TooDeep", Nested(MaxFormNesting + 1), "Line 257: Objects nested deeper than 256"},
        {"TooLarge", std::string(MaxFormDescriptionSize + 1, ' '), "larger than"},
    };
}

// Takes over the plain loading fixture and adds one component that was there before the read.
class FormErrors : public FormReading, public ::testing::WithParamInterface<TErrorCase> {
protected:
    void SetUp() override {
        FormReading::SetUp();
        // Owned by the form. It lets a row clash with a name that is not in the text, and shows
        // that cleaning up after a failure spares what the reader did not make.
        Status = new TTestItem(Form.get());
        Status->SetName("Status");
    }
    TTestItem* Status = nullptr;
};

TEST_P(FormErrors, RaiseAndFreeWhatWasMade) {
    // EXPECT_THROW would not give access to the message. Catching EReadError alone also checks
    // that an error from a setter is turned into one with a position: SetCount throws
    // EInvalidOperation, and the SetterRefuses row expects it here.
    try {
        Load(GetParam().Text);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find(GetParam().Message), std::string::npos) << e.Message();
    }
    // Only the root and the component made in code are left, and the root refers to nothing.
    EXPECT_EQ(TTestCounted::Live(), 2);
    // Stops the test when the count is off, since the next line needs index 0 to exist.
    ASSERT_EQ(Form->ComponentCount(), 1);
    EXPECT_EQ(Form->Components(0), Status);
    EXPECT_EQ(Form->ActiveItem(), nullptr);
    // The failure may strike in the middle of reading, so the root's flags have to be taken back
    // on the way out as well.
    EXPECT_EQ(Form->ComponentState(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Reader, FormErrors, ::testing::ValuesIn(ErrorCases()),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FormReading, FailureAfterReferencesWereSetClearsThem) {
    auto* status = new TTestItem(Form.get());
    status->SetName("Status");
    // References are set in file order: ActiveItem, Item1's Buddy, Item2's Target, and then the
    // second Buddy, which fails. Three are therefore in place when the error is raised, two of
    // them between components about to be freed.
    const std::string text = R"(object Form1: TTestForm
  ActiveItem = Item1
  object Item1: TTestItem
    Buddy = Item2
  end
  object Item2: TTestItem
    Target = Item1
    Buddy = Missing
  end
end
)";
    EXPECT_THROW(Load(text), EReadError);
    // The root's reference had been set before the failing one and was cleared by the
    // removal notice when Item1 was freed.
    EXPECT_NE(std::find(TestLog().begin(), TestLog().end(), "Form1 ActiveItem=Item1 [L]"),
              TestLog().end());
    EXPECT_EQ(Form->ActiveItem(), nullptr);
    // Only Status is left: Item1 and Item2, both made by the failed read, are gone from the list.
    EXPECT_EQ(Form->ComponentCount(), 1);
    EXPECT_EQ(status->ComponentState(), 0u) << "a component made in code is left as it was";

    // The same root reads a good description afterwards.
    Load("object Form2: TTestForm\n  ActiveItem = Item1\n  object Item1: TTestItem\n  end\nend\n");
    // This Item1 is a new object. Its name was free again because the failed read had freed the
    // earlier one.
    EXPECT_EQ(Form->ActiveItem(), Item("Item1"));
    // The name in the text replaces the one the root got from the failed read.
    EXPECT_EQ(Form->Name(), "Form2");
}

} // namespace
