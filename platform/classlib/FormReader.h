#pragma once
// The description loader: builds a window and its components from a description, a
// text resource (RCDATA) named after the window's class in capitals (TFORM1 for TForm1).
//
// The description format: one statement a line. Leading blanks are ignored, and so are
// empty lines and lines whose first non-blank character is '#'.
//
//   component NAME : CLASS    opens a component. The first one is the window itself;
//                             each later one is created, in order, owned by the window
//                             and, for a control, placed in the component that encloses it.
//   end                       closes the component opened last.
//   PROPERTY = VALUE          a setting of the open component, applied in order. PROPERTY
//                             may name a part of a property: Font.Name.
//   EVENT -> METHOD           binds an event of the open component to the window's
//                             published method of that name.
//
// Values: "text" (a doubled "" stands for one quote), an integer (optionally signed),
// True or False, an identifier (letters, digits, '_'), a set of identifiers [a, b] and a
// list of lines ("text", "text"); [] and () are empty.
//
// A component is created through the window class's table of published members, found
// by its name; its class must be the member's. Anything the loader or a component does
// not know raises EReadError, naming the line.

#include <span>
#include <string_view>

#include "Classes.h"

namespace classlib {

// A member of the window class that the description sets: its name, its class, how to
// create a component of that class, and how to store it in the member.
struct TPublishedMember {
    std::string_view name;
    std::string_view className;
    TComponent* (*create)(TComponent* owner);
    void (*assign)(TComponent& root, TComponent* component);
};

// A method of the window class that an event of the description names.
struct TPublishedMethod {
    std::string_view name;
    TNotifyEvent (*bind)(TComponent& root);
};

struct TPublishedTable {
    std::span<const TPublishedMember> members;
    std::span<const TPublishedMethod> methods;
};

namespace detail {
template <class>
struct member_of;
template <class Root, class Component>
struct member_of<Component* Root::*> {
    using root = Root;
    using component = Component;
};
template <class>
struct method_of;
template <class Root>
struct method_of<void (Root::*)(TObject*)> {
    using root = Root;
};
}  // namespace detail

// The table entry of a member: Published<&TForm1::Button1>("Button1", "TButton").
template <auto Member>
constexpr TPublishedMember Published(std::string_view name, std::string_view className) {
    using Traits = detail::member_of<decltype(Member)>;
    return {name, className,
            [](TComponent* owner) -> TComponent* { return new typename Traits::component(owner); },
            [](TComponent& root, TComponent* component) {
                static_cast<typename Traits::root&>(root).*Member =
                    static_cast<typename Traits::component*>(component);
            }};
}

// The table entry of a method: PublishedMethod<&TForm1::Button1Click>("Button1Click").
template <auto Method>
constexpr TPublishedMethod PublishedMethod(std::string_view name) {
    using Traits = detail::method_of<decltype(Method)>;
    return {name, [](TComponent& root) -> TNotifyEvent {
                auto& window = static_cast<typename Traits::root&>(root);
                return [&window](TObject* sender) { (window.*Method)(sender); };
            }};
}

// Builds root from the description text: creates, names, places, stores and configures
// the components in order, then calls Loaded() on each of them and last on root.
void ReadComponent(TComponent& root, std::string_view description, const TPublishedTable& table);
// ReadComponent with the executable's RCDATA resource named after root's class in
// capitals; raises EReadError when there is none.
void ReadComponentResource(TComponent& root, const TPublishedTable& table);

}  // namespace classlib
