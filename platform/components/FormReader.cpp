/*
 * Turns the text of a form description into living components. TFormParser builds a tree of
 * objects, properties and values; TReader walks it, creates each child with the root as its owner
 * and sets properties through their TPropInfo records. ReadComponent calls the component's
 * ReadFormState, which calls back into ReadData for the properties and children, so nested objects
 * recurse through the components' own hooks. References to other components wait in FFixups until
 * the whole tree has been read, and the AfterLoad calls come last. When a step fails, the children
 * created so far are freed and the error is passed on.
 */
#include "platform/components/FormReader.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/components/TypInfo.h"

// The description is parsed whole into a tree first, so a syntax error anywhere is reported
// before any component exists; the tree is then applied to the components.

struct TReader::TValueNode {
    // Set and List keep their parts in Items; the other kinds use Text, and Integer also Number
    // and Overflow.
    enum class TKind { String, Integer, Ident, Set, List };
    TKind Kind = TKind::Integer;
    int Line = 0;
    std::string Text; // the string, the identifier or the integer as written
    // Stays 0 when Overflow is set, so Overflow has to be tested before this number is used.
    std::int64_t Number = 0;
    bool Overflow = false;         // the integer does not fit 64 bits
    std::vector<TValueNode> Items; // Set: identifiers; List: scalar values
};

struct TReader::TPropNode {
    // The line of the property's name; a value may start on a later line and has its own Line.
    int Line = 0;
    std::vector<std::string> Path; // Font.Name is {"Font", "Name"}
    TValueNode Value;
};

struct TReader::TObjectNode {
    // The reader's stack, its loaded list and its fixups point at nodes of this tree, so the tree
    // must neither change nor go away while a form is being read.
    int Line = 0;
    std::string Name;
    std::string ClassName;
    std::vector<TPropNode> Props;
    std::vector<TObjectNode> Children;
};

namespace {

using TValueNode = TReader::TValueNode;
using TPropNode = TReader::TPropNode;
using TObjectNode = TReader::TObjectNode;
using TKind = TValueNode::TKind;

// The reader's own errors, which already say where they happened.
class EFormError : public EReadError {
public:
    using EReadError::EReadError;
};

// For syntax errors, where no component is known yet.
EFormError ReadError(int line, const std::string& message) {
    return EFormError("Line " + std::to_string(line) + ": " + message);
}

std::string JoinPath(const std::vector<std::string>& path) {
    std::string s;
    for (const std::string& part : path) s += (s.empty() ? "" : ".") + part;
    return s;
}

// An error about a component's description, or about one of its property lines when prop is
// given. The text is only put together when something fails.
EFormError ReadError(const TObjectNode& node, const TPropNode* prop, const std::string& message) {
    std::string text = "Line " + std::to_string(prop ? prop->Line : node.Line) + ", component " +
                       node.Name + ": " + node.ClassName;
    if (prop) text += ", property " + JoinPath(prop->Path);
    return EFormError(text + ": " + message);
}

// Turns an error raised by a component's own code (a setter, a factory, a hook) into a read
// error that says where in the description it happened; the reader's own errors, coming out
// of a hook that read the children, pass as they are.
template <class F> void Guard(const TObjectNode& node, const TPropNode* prop, F&& action) {
    // The EFormError handler must stay first: an error from a nested child would otherwise get the
    // place of each enclosing component put in front of its own. Exceptions not derived from
    // Exception, such as std::bad_alloc, pass through unchanged.
    try {
        action();
    } catch (const EFormError&) {
        throw;
    } catch (const Exception& e) {
        throw ReadError(node, prop, e.Message());
    }
}

bool IsIdentStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsIdentChar(char c) {
    return IsIdentStart(c) || IsDigit(c);
}
int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // A negative result ends the digit loops, also at the end of the text, where Peek returns
    // '\0'.
    return -1;
}

// Expects a code that is no surrogate and at most 0x10FFFF, which ReadString has checked. Code 169
// (0xA9) takes the second branch: 0xC0 | 2 and 0x80 | 0x29 give the bytes C2 A9.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra;
        std::uint32_t code;
        // The smallest code that needs a sequence of this length; anything below it is an overlong
        // form. C0 80 decodes to 0, which is less than 0x80, and is refused.
        std::uint32_t least;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, code = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, code = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, code = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // string is refused before it is read.
        if (i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            code = (code << 6) | (c & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

enum class TTokenKind { End, Ident, Integer, String, Symbol };

// Kind decides which fields count: Text for identifiers and strings, Text with Number and Overflow
// for integers, Symbol for symbols. Line is where the token starts.
struct TToken {
    TTokenKind Kind = TTokenKind::End;
    int Line = 1;
    std::string Text;
    std::int64_t Number = 0;
    bool Overflow = false;
    char Symbol = 0;
};

// A recursive descent parser that looks one token ahead. FTok is the token not yet consumed: a
// Parse method starts with its first token in FTok and returns with the one after its last. FText
// is only a view, so the text must outlive the parser, while the tree gets copies.
class TFormParser {
public:
    explicit TFormParser(std::string_view text) : FText(text) {
        // Editors on some systems start a UTF-8 file with a byte order mark.
        if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
        // Loads the first token, so the constructor itself can already throw a read error.
        Next();
    }

    TObjectNode ParseForm() {
        TObjectNode top = ParseObject(1);
        // Only blanks may follow the top object; a second object in the same text is an error.
        if (FTok.Kind != TTokenKind::End) Fail("End of file expected after the last 'end'");
        return top;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw ReadError(FTok.Line, message);
    }
    [[noreturn]] void FailAt(int line, const std::string& message) const {
        throw ReadError(line, message);
    }

    // Setting bit 0x20 turns an upper-case letter into its lower-case one: 'O' (0x4F) becomes 'o'
    // (0x6F). Digits keep their value and '_' becomes 0x7F, so neither can match a letter.
    bool IsKeyword(std::string_view word) const {
        if (FTok.Kind != TTokenKind::Ident || FTok.Text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if ((FTok.Text[i] | 0x20) != word[i]) return false; // word is lower case
        return true;
    }
    bool IsSymbol(char c) const { return FTok.Kind == TTokenKind::Symbol && FTok.Symbol == c; }
    void Expect(char c) {
        if (!IsSymbol(c)) Fail(std::string("'") + c + "' expected");
        Next();
    }
    std::string ExpectIdent(const char* what) {
        if (FTok.Kind != TTokenKind::Ident) Fail(std::string(what) + " expected");
        // The text is taken out before Next, which replaces the whole token.
        std::string text = std::move(FTok.Text);
        Next();
        return text;
    }

    TObjectNode ParseObject(int depth) {
        if (IsKeyword("inherited") || IsKeyword("inline"))
            Fail("'" + FTok.Text + "' objects are not supported");
        if (!IsKeyword("object")) Fail("'object' expected");
        // The top object counts as level 1. The limit bounds the recursion here and also the later
        // one through ReadComponent, which follows the same tree.
        if (depth > MaxFormNesting)
            Fail("Objects nested deeper than " + std::to_string(MaxFormNesting) + " levels");
        TObjectNode node;
        node.Line = FTok.Line;
        Next();
        node.Name = ExpectIdent("Component name");
        Expect(':');
        node.ClassName = ExpectIdent("Class name");
        // The properties come first, then the child objects, as the class library writes them.
        while (FTok.Kind == TTokenKind::Ident && !IsKeyword("object") && !IsKeyword("end") &&
               !IsKeyword("inherited") && !IsKeyword("inline"))
            node.Props.push_back(ParseProperty());
        // Once the properties have ended, only child objects may come, so a property after a child
        // is an error. 'inherited' and 'inline' are let through to ParseObject, which refuses them
        // with a clearer message.
        while (!IsKeyword("end")) {
            if (FTok.Kind == TTokenKind::End) Fail("'end' expected for object " + node.Name);
            if (!IsKeyword("object") && !IsKeyword("inherited") && !IsKeyword("inline"))
                Fail("'object' or 'end' expected");
            node.Children.push_back(ParseObject(depth + 1));
        }
        Next();
        return node;
    }

    TPropNode ParseProperty() {
        TPropNode prop;
        prop.Line = FTok.Line;
        prop.Path.push_back(ExpectIdent("Property name"));
        // The dots are tokens of their own, so a path may have any number of parts; what they mean
        // is settled in ReadProperty.
        while (IsSymbol('.')) {
            Next();
            prop.Path.push_back(ExpectIdent("Property name"));
        }
        Expect('=');
        prop.Value = ParseValue(true);
        return prop;
    }

    // List items are parsed with allowCompound false, which keeps sets and lists out of lists and
    // stops values from nesting without limit.
    TValueNode ParseValue(bool allowCompound) {
        TValueNode v;
        v.Line = FTok.Line;
        switch (FTok.Kind) {
        case TTokenKind::String:
            v.Kind = TKind::String;
            v.Text = std::move(FTok.Text);
            Next();
            // Long texts are split into parts joined with '+', usually across lines.
            while (IsSymbol('+')) {
                Next();
                if (FTok.Kind != TTokenKind::String) Fail("String expected after '+'");
                v.Text += FTok.Text;
                Next();
            }
            return v;
        case TTokenKind::Integer:
            v.Kind = TKind::Integer;
            v.Text = std::move(FTok.Text);
            v.Number = FTok.Number;
            // An overflow is no syntax error: the allowed range depends on the property, so
            // SetValue reports it, with the number as it was written.
            v.Overflow = FTok.Overflow;
            Next();
            return v;
        case TTokenKind::Ident:
            // Booleans, enumeration values, colours, component names and handlers all look alike
            // here; SetValue tells them apart by the kind of the property.
            v.Kind = TKind::Ident;
            v.Text = std::move(FTok.Text);
            Next();
            return v;
        case TTokenKind::Symbol:
            if (allowCompound && IsSymbol('[')) return ParseSet();
            if (allowCompound && IsSymbol('(')) return ParseList();
            break;
        case TTokenKind::End:
            break;
        }
        Fail("Value expected");
    }

    TValueNode ParseSet() {
        TValueNode v;
        v.Kind = TKind::Set;
        v.Line = FTok.Line;
        Next();
        // "[]" is the empty set. Past this point an element must follow each comma, so "[a,]" is
        // refused.
        if (IsSymbol(']')) {
            Next();
            return v;
        }
        for (;;) {
            TValueNode item;
            item.Kind = TKind::Ident;
            item.Line = FTok.Line;
            item.Text = ExpectIdent("Set element");
            v.Items.push_back(std::move(item));
            if (IsSymbol(']')) break;
            Expect(',');
        }
        Next();
        return v;
    }

    TValueNode ParseList() {
        TValueNode v;
        v.Kind = TKind::List;
        v.Line = FTok.Line;
        Next();
        // Items have no separator but blanks, and '+' still joins strings: ('a' 'b') has two
        // items, ('a' + 'b') has one.
        while (!IsSymbol(')')) {
            // Reported at the opening parenthesis, since the end of the text says little about
            // which list was left open.
            if (FTok.Kind == TTokenKind::End) FailAt(v.Line, "')' expected to close the list");
            v.Items.push_back(ParseValue(false));
        }
        Next();
        return v;
    }

    // --- tokens -------------------------------------------------------------------------

    char Peek(std::size_t ahead = 0) const {
        // The '\0' past the end belongs to no token, which stops the scanning loops. A zero byte
        // inside the text looks the same, so code that must know the real end asks AtEnd.
        return FPos + ahead < FText.size() ? FText[FPos + ahead] : '\0';
    }
    bool AtEnd() const { return FPos >= FText.size(); }

    void Next() {
        SkipBlanks();
        FTok = TToken{};
        // Set after the blanks and before any scanning, so that errors raised while the token is
        // read name the line it starts on.
        FTok.Line = FLine;
        // The token stays End, and further calls give End again.
        if (AtEnd()) return;
        const char c = Peek();
        if (IsIdentStart(c)) {
            const std::size_t start = FPos;
            while (IsIdentChar(Peek())) ++FPos;
            FTok.Kind = TTokenKind::Ident;
            FTok.Text = std::string(FText.substr(start, FPos - start));
        } else if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(Peek(1)) || Peek(1) == '$'))) {
            ReadNumber();
        } else if (c == '\'' || c == '#') {
            ReadString();
        } else if (std::string_view(":=[](),+.").find(c) != std::string_view::npos) {
            FTok.Kind = TTokenKind::Symbol;
            FTok.Symbol = c;
            ++FPos;
        } else {
            // The byte is shown as two hex digits because it may be a control character or a piece
            // of a UTF-8 sequence: byte 0xC3 is reported as $C3.
            static const char* const hex = "0123456789ABCDEF";
            const auto b = static_cast<unsigned char>(c);
            Fail(std::string("Invalid character $") + hex[b >> 4] + hex[b & 15]);
        }
    }

    void SkipBlanks() {
        while (!AtEnd()) {
            const char c = Peek();
            // Only the line feed counts, so a CR LF pair is one line.
            if (c == '\n') {
                ++FLine;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                return;
            }
            ++FPos;
        }
    }

    void ReadNumber() {
        const std::size_t start = FPos;
        const bool negative = Peek() == '-';
        if (negative) ++FPos;
        std::uint64_t magnitude = 0;
        bool overflow = false;
        const bool hex = Peek() == '$';
        const unsigned base = hex ? 16 : 10;
        if (hex) ++FPos;
        const std::size_t digitsStart = FPos;
        for (int d; (d = hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1)) >= 0;
             ++FPos) {
            // Tests whether magnitude * base + d would pass the 64-bit limit without computing it.
            // After an overflow the remaining digits are still consumed, so that Text holds the
            // whole number and the next token starts behind it.
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / base)
                overflow = true;
            else
                magnitude = magnitude * base + static_cast<unsigned>(d);
        }
        FTok.Kind = TTokenKind::Integer;
        FTok.Text = std::string(FText.substr(start, FPos - start));
        // Refuses a '$' without digits, numbers that run into letters such as 12ab, and fractions
        // such as 1.5.
        if (FPos == digitsStart || IsIdentChar(Peek()) || Peek() == '.')
            Fail("Invalid number " + FTok.Text + std::string(1, Peek()));
        // A negative number may be one larger in magnitude: 9223372036854775808 is accepted with a
        // minus and marked as an overflow without it.
        const std::uint64_t limit =
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) +
            (negative ? 1 : 0);
        if (overflow || magnitude > limit) {
            FTok.Overflow = true;
        } else {
            // The cast works on the magnitude so that -2^63 does not overflow on the way.
            FTok.Number = negative ? static_cast<std::int64_t>(0 - magnitude)
                                   : static_cast<std::int64_t>(magnitude);
        }
    }

    // A string is quoted parts and #character codes written next to each other:
    // 'Copyright '#169' 2026'. A quote inside a quoted part is written twice.
    void ReadString() {
        std::string text;
        for (;;) {
            if (Peek() == '\'') {
                ++FPos;
                // Marks where this quoted part begins in the joined text, so that only its bytes
                // are checked below.
                const std::size_t partStart = text.size();
                for (;;) {
                    // A quoted part has to close on its own line; longer texts use '+'.
                    if (AtEnd() || Peek() == '\n' || Peek() == '\r') Fail("Unterminated string");
                    if (Peek() == '\'') {
                        // For a doubled quote the first one is skipped and the second appended, so
                        // 'it''s' gives it's.
                        if (Peek(1) != '\'') break;
                        ++FPos;
                    }
                    text += Peek();
                    ++FPos;
                }
                ++FPos;
                // Checked part by part, so a UTF-8 sequence cannot begin in one quoted part and
                // end in the next. The #codes need no check, as AppendUtf8 encodes them properly.
                if (!IsValidUtf8(std::string_view(text).substr(partStart)))
                    Fail("String is not valid UTF-8");
            } else if (Peek() == '#') {
                ++FPos;
                const bool hex = Peek() == '$';
                if (hex) ++FPos;
                std::uint32_t code = 0;
                const std::size_t digitsStart = FPos;
                for (int d;
                     (d = hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1)) >= 0;
                     ++FPos) {
                    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(d);
                    // Tested after each digit, so code cannot wrap around: the largest value kept,
                    // 0x10FFFF, times 16 plus 15 still fits 32 bits.
                    if (code > 0x10FFFF) Fail("Character code out of range");
                }
                if (FPos == digitsStart) Fail("Character code expected after '#'");
                // Each code stands for a whole character, so one above U+FFFF is written as a
                // single code and not as two surrogates.
                if (code >= 0xD800 && code <= 0xDFFF)
                    Fail("Character code " + std::to_string(code) + " is a lone surrogate");
                AppendUtf8(text, code);
            } else {
                // A blank ends the string as well; parts belong together only when they touch.
                break;
            }
        }
        FTok.Kind = TTokenKind::String;
        FTok.Text = std::move(text);
    }

    std::string_view FText;
    std::size_t FPos = 0;
    int FLine = 1;
    TToken FTok;
};

const char* KindText(TKind kind) {
    switch (kind) {
    case TKind::String:
        return "a string";
    case TKind::Integer:
        return "an integer";
    case TKind::Ident:
        return "an identifier";
    case TKind::Set:
        return "a set";
    case TKind::List:
        return "a list";
    }
    return "";
}

} // namespace

// ---------------------------------------------------------------------------------------------

TReader::TReader(std::string_view text) : FText(text) {}

// Defined here because the tree's node types are complete only in this file, and destroying FTop
// needs the complete type.
TReader::~TReader() = default;

TComponent* TReader::Parent() const {
    // The parent of the component being read at this moment; null for the root, and when nothing
    // is being read.
    return FStack.empty() ? nullptr : FStack.back().Parent;
}

void TReader::ReadRootComponent(TComponent* root) {
    // Everything left from an earlier run is dropped first, so one reader can read more than once.
    FRoot = root;
    FTop.reset();
    FStack.clear();
    FCreated.clear();
    FLoaded.clear();
    FFixups.clear();
    try {
        // Tested before parsing, so an oversized text costs no work and builds no tree.
        if (FText.size() > MaxFormDescriptionSize)
            throw EReadError("Form description larger than " +
                             std::to_string(MaxFormDescriptionSize) + " bytes");
        FTop = std::make_unique<TObjectNode>(TFormParser(FText).ParseForm());
        // A root made in code may be of a class derived from the one the description names.
        const TClassInfo* cls = root->ClassType();
        while (cls && !SameText(cls->Name, FTop->ClassName)) cls = cls->Parent;
        if (!cls)
            throw ReadError(*FTop, nullptr,
                            "Cannot read a " + FTop->ClassName + " into a " + root->ClassName());
        // The root gets its name before any child is read, since ReadChild compares the children's
        // names with it.
        Guard(*FTop, nullptr, [&] { root->SetName(FTop->Name); });
        ReadComponent(*FTop, root, nullptr);
        // Waits until the whole tree has been read, because a reference may name a component
        // described further down.
        ResolveFixups();
        // FLoaded is in reading order, so the root comes first and a container before its
        // children. By now the references are set, and AfterLoad may rely on them.
        for (const TLoaded& loaded : FLoaded)
            Guard(*loaded.Node, nullptr, [&] { loaded.Instance->AfterLoad(); });
    } catch (...) {
        // The root belongs to the caller and is kept, with whatever properties were already set;
        // only its two reading states are taken back.
        FreeCreated();
        root->ClearState(csReading);
        root->ClearState(csLoading);
        throw;
    }
}

void TReader::ReadComponent(const TObjectNode& node, TComponent* instance, TComponent* parent) {
    FStack.push_back({&node, instance, parent, false});
    // Entered before the hook reads the children, which puts a component ahead of those it
    // contains.
    FLoaded.push_back({instance, &node});
    instance->SetState(csLoading);
    instance->SetState(csReading);
    Guard(node, nullptr, [&] { instance->ReadFormState(*this); });
    // Only the reading state ends here. The loading state lasts until AfterLoad, so setters called
    // for references still see it.
    instance->ClearState(csReading);
    FStack.pop_back();
}

void TReader::ReadData(TComponent* instance) {
    // ReadData may only be called from the ReadFormState of the component on top of the stack; any
    // other caller would read the wrong node.
    if (FStack.empty() || FStack.back().Instance != instance || FStack.back().DataRead)
        throw EInvalidOperation("ReadData reads the component being read, and only once");
    // Set before the reading starts, so that a second call made by a setter or a child is refused
    // too.
    FStack.back().DataRead = true;
    // Refers to the tree and not to the stack entry, as the stack grows while children are read
    // and its entries may move.
    const TObjectNode& node = *FStack.back().Node;
    // Properties go before children, so a child finds its container already set up.
    for (const TPropNode& prop : node.Props) ReadProperty(node, instance, prop);
    for (const TObjectNode& child : node.Children) ReadChild(child);
}

void TReader::ReadChild(const TObjectNode& node) {
    TComponent* parent = FStack.back().Instance;
    const TClassInfo* cls = FindClass(node.ClassName);
    if (!cls) throw ReadError(node, nullptr, "Unknown class " + node.ClassName);
    // A class can be registered for its properties alone, without a factory.
    if (!cls->Create)
        throw ReadError(node, nullptr, "Class " + cls->Name + " cannot be created by name");
    // All components of a form belong to the root, so names must be unique across every level of
    // nesting. The root is not in its own list and is compared separately.
    if (FRoot->FindComponent(node.Name) || SameText(node.Name, FRoot->Name()))
        throw ReadError(node, nullptr, "A component named " + node.Name + " already exists");
    TComponent* component = nullptr;
    Guard(node, nullptr, [&] { component = cls->Create(FRoot); });
    // Recorded before the name is set, so that FreeCreated also finds a component whose SetName
    // throws.
    FCreated.push_back(component);
    Guard(node, nullptr, [&] { component->SetName(node.Name); });
    ReadComponent(node, component, parent);
}

// Walks the path from the component inwards. For Font.Name the first round finds Font on the
// component, a Class property, and moves target to the object it holds; the second finds Name on
// that object and ends the loop, and SetValue then works on the inner object.
void TReader::ReadProperty(const TObjectNode& node, TComponent* instance, const TPropNode& prop) {
    TPersistent* target = instance;
    const TPropInfo* info = nullptr;
    for (std::size_t i = 0; i < prop.Path.size(); ++i) {
        const std::string& part = prop.Path[i];
        info = target->ClassType()->FindProperty(part);
        if (!info)
            throw ReadError(node, &prop, "Unknown property " + part + " of " + target->ClassName());
        if (i + 1 == prop.Path.size()) break;
        if (info->Kind != TTypeKind::Class)
            throw ReadError(node, &prop, "Property " + part + " has no sub-properties");
        TPersistent* inner = nullptr;
        // Guarded because the getter may be the component's own code and may throw.
        Guard(node, &prop, [&] { inner = info->GetObject(target); });
        if (!inner) throw ReadError(node, &prop, "Property " + part + " holds no object");
        target = inner;
    }
    SetValue(target, *info, node, prop);
}

void TReader::SetValue(TPersistent* instance, const TPropInfo& info, const TObjectNode& node,
                       const TPropNode& prop) {
    const TValueNode& value = prop.Value;
    // Only builds the error; the callers throw it.
    auto fail = [&](const std::string& message) { return ReadError(node, &prop, message); };
    auto expect = [&](TKind kind, const char* what) {
        if (value.Kind != kind)
            throw fail(std::string(what) + " expected, found " + KindText(value.Kind));
    };
    // The common way for integers, booleans, enumerations, sets and colours, which are all passed
    // to the setter as one 64-bit number.
    auto setOrdinal = [&](std::int64_t v) {
        Guard(node, &prop, [&] { info.SetOrdinal(instance, v); });
    };
    switch (info.Kind) {
    case TTypeKind::Integer:
        // Named values are accepted only where the property has a translation for them. The range
        // test below is for numbers written as such.
        if (value.Kind == TKind::Ident && info.IdentToInt) {
            int v = 0;
            if (!info.IdentToInt(value.Text, v)) throw fail("Unknown value " + value.Text);
            setOrdinal(v);
            return;
        }
        expect(TKind::Integer, "Integer");
        // Overflow is tested first: Number is then 0, which could well lie within the range.
        if (value.Overflow || value.Number < info.MinValue || value.Number > info.MaxValue)
            throw fail("Integer " + value.Text + " out of range " + std::to_string(info.MinValue) +
                       ".." + std::to_string(info.MaxValue));
        setOrdinal(value.Number);
        return;
    case TTypeKind::Boolean:
        // Compared exactly, so "true" in lower case is refused.
        if (value.Kind != TKind::Ident || (value.Text != "True" && value.Text != "False"))
            throw fail("True or False expected");
        setOrdinal(value.Text == "True" ? 1 : 0);
        return;
    case TTypeKind::String:
        expect(TKind::String, "String");
        Guard(node, &prop, [&] { info.SetString(instance, value.Text); });
        return;
    case TTypeKind::Enumeration: {
        expect(TKind::Ident, "Identifier");
        // A negative result means that the enumeration has no such name.
        const int v = info.EnumType->ValueOf(value.Text);
        if (v < 0) throw fail("Unknown value " + value.Text + " of " + info.EnumType->TypeName);
        setOrdinal(v);
        return;
    }
    case TTypeKind::Set: {
        expect(TKind::Set, "Set");
        std::uint32_t bits = 0;
        for (const TValueNode& item : value.Items) {
            const int v = info.EnumType->ValueOf(item.Text);
            // The value becomes a bit position in a 32-bit mask, and a shift by 32 or more would
            // be undefined.
            if (v < 0 || v >= 32)
                throw fail("Unknown value " + item.Text + " of " + info.EnumType->TypeName);
            // Elements with the values 0 and 2 give 1 | 4 = 5. A repeated element sets the same
            // bit again, and an empty set gives 0.
            bits |= 1u << v;
        }
        setOrdinal(bits);
        return;
    }
    case TTypeKind::Color: {
        TColor color = 0;
        if (value.Kind == TKind::Ident) {
            if (!IdentToColor(value.Text, color)) throw fail("Unknown colour " + value.Text);
        } else if (value.Kind == TKind::Integer) {
            // Negative numbers are how 32-bit signed writers store system colours.
            if (value.Overflow || value.Number < std::numeric_limits<std::int32_t>::min() ||
                value.Number > std::numeric_limits<std::uint32_t>::max())
                throw fail("Colour " + value.Text + " out of range");
            // Both ways of writing 32 bits end here: -2147483633 and $8000000F have the same low
            // 32 bits.
            color = static_cast<TColor>(value.Number);
        } else {
            throw fail(std::string("Colour expected, found ") + KindText(value.Kind));
        }
        setOrdinal(color);
        return;
    }
    case TTypeKind::Class:
        throw fail("Property " + info.Name + " takes sub-properties, not a value");
    case TTypeKind::Component:
        expect(TKind::Ident, "Component name");
        // Neither the name nor the class of the target is checked yet. The entry keeps the
        // property and the node, so ResolveFixups can still report the right line.
        FFixups.push_back({instance, &info, &node, &prop});
        return;
    case TTypeKind::Method: {
        expect(TKind::Ident, "Handler name");
        // Handlers are looked up in the root's class, however deep the component sits, and are
        // bound to the root object.
        const TMethodInfo* method = FRoot->ClassType()->FindMethod(value.Text);
        if (!method)
            throw fail("Unknown handler " + value.Text + ": " + FRoot->ClassName() +
                       " has no published method of that name");
        Guard(node, &prop, [&] { info.SetMethod(instance, method->Bind(FRoot)); });
        return;
    }
    case TTypeKind::Strings: {
        expect(TKind::List, "String list");
        // The lines are collected first and set in one call, so a wrong item leaves the property
        // as it was.
        std::vector<std::string> lines;
        for (const TValueNode& item : value.Items) {
            if (item.Kind != TKind::String)
                throw fail(std::string("String list expected, found ") + KindText(item.Kind) +
                           " in the list");
            lines.push_back(item.Text);
        }
        Guard(node, &prop, [&] { info.SetStrings(instance, lines); });
        return;
    }
    }
}

void TReader::ResolveFixups() {
    for (const TFixup& fixup : FFixups) {
        const std::string& name = fixup.Prop->Value.Text;
        TComponent* target = FRoot->FindComponent(name);
        // The root may be named as well, but it is not among its own components. A component that
        // has the name wins.
        if (!target && SameText(name, FRoot->Name())) target = FRoot;
        if (!target) throw ReadError(*fixup.Node, fixup.Prop, "Unresolved reference to " + name);
        // The class must be checked before the setter runs, which gets the target as a plain
        // component pointer.
        if (!target->InheritsFrom(*fixup.Info->RefClass))
            throw ReadError(*fixup.Node, fixup.Prop,
                            "Reference to " + name + ", a " + target->ClassName() + ", where a " +
                                fixup.Info->RefClass->Name + " is needed");
        Guard(*fixup.Node, fixup.Prop, [&] { fixup.Info->SetComponent(fixup.Instance, target); });
    }
}

void TReader::FreeCreated() {
    // Last created first, so children go before the components that contain them. A component
    // may have freed others already; those are no longer among the root's components.
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it) {
        bool owned = false;
        // Compares addresses only, so a pointer to a component that is already gone is never
        // followed.
        for (int i = 0; i < FRoot->ComponentCount() && !owned; ++i)
            owned = FRoot->Components(i) == *it;
        if (owned) delete *it;
    }
    FCreated.clear();
}
