// The form-description reader: builds the components of a form from the class library's text
// form (object Name: TClass ... end) into a root component that already exists.
//
// Loading runs in a fixed order that components rely on:
//  - the root's Name is set from the top object line; every object inside is created through
//    its class's factory with the root as owner and named;
//  - each component (the root first) gets csLoading and csReading and its ReadFormState runs;
//    the base step makes it a child of the component whose description contains it and reads
//    its properties (in file order) and then its child objects; csReading ends when
//    ReadFormState returns;
//  - events are bound while reading, to published methods of the root;
//  - references to other components are resolved after the whole form has been read;
//  - then AfterLoad runs for every component in reading order.
// Any error raises EReadError naming the line, the component and the property, and frees every
// component the load created; the root stays with the caller.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/components/Classes.h"

class TPropInfo;

// Hostile descriptions must not exhaust the stack or the memory.
constexpr int MaxFormNesting = 256;
constexpr std::size_t MaxFormDescriptionSize = 16u << 20;

class TReader {
public:
    // The text must stay valid until ReadRootComponent returns.
    explicit TReader(std::string_view text);
    ~TReader();

    void ReadRootComponent(TComponent* root);

    // For ReadFormState overrides, while a load runs.
    TComponent* Root() const { return FRoot; }
    // The component whose description contains the one being read; nullptr for the root.
    TComponent* Parent() const;
    // Reads the stored properties and then the child objects of the component whose
    // ReadFormState is running; the base ReadFormState calls it.
    void ReadData(TComponent* instance);

    struct TValueNode;
    struct TPropNode;
    struct TObjectNode;

private:
    struct TFrame {
        const TObjectNode* Node;
        TComponent* Instance;
        TComponent* Parent;
        bool DataRead;
    };
    struct TLoaded {
        TComponent* Instance;
        const TObjectNode* Node;
    };
    struct TFixup {
        TPersistent* Instance;
        const TPropInfo* Info;
        const TObjectNode* Node;
        const TPropNode* Prop; // its value names the referenced component
    };

    void ReadComponent(const TObjectNode& node, TComponent* instance, TComponent* parent);
    void ReadChild(const TObjectNode& node);
    void ReadProperty(const TObjectNode& node, TComponent* instance, const TPropNode& prop);
    void SetValue(TPersistent* instance, const TPropInfo& info, const TObjectNode& node,
                  const TPropNode& prop);
    void ResolveFixups();
    void FreeCreated();

    std::string_view FText;
    TComponent* FRoot = nullptr;
    std::unique_ptr<TObjectNode> FTop;
    std::vector<TFrame> FStack;
    std::vector<TComponent*> FCreated;
    std::vector<TLoaded> FLoaded;
    std::vector<TFixup> FFixups;
};
