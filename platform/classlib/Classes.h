#pragma once
// The class library's object model: components that own components, find each other
// by name, and take their settings from a window description.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SysUtils.h"

namespace classlib {

class TObject {
public:
    virtual ~TObject() = default;
    // The class's own name, as a window description names it.
    virtual const char* ClassName() const noexcept { return "TObject"; }
};

// An event handler of the form that takes the object that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// One setting's value as a window description gives it.
struct TPropertyValue {
    enum class Kind { String, Integer, Boolean, Identifier, Set, StringList };
    Kind kind = Kind::String;
    std::string text;                  // String, Identifier
    long long number = 0;              // Integer
    bool boolean = false;              // Boolean
    std::vector<std::string> items;    // Set (identifiers), StringList (lines)
};

// A description names a property the component does not have, or gives it a value of
// the wrong kind.
CLASSLIB_DECLARE_EXCEPTION(EReadError, Exception);

class TComponent : public TObject {
public:
    // Creates a component owned by owner (none when null); the owner destroys it.
    explicit TComponent(TComponent* owner);
    // Destroys the owned components, the last created first.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TComponent* Owner() const noexcept { return owner_; }

    // The components this one owns, in creation order.
    const std::vector<TComponent*>& Components() const noexcept { return components_; }
    // The owned component of that name, letters compared without regard to case; null if none.
    TComponent* FindComponent(std::string_view name) const noexcept;

    const char* ClassName() const noexcept override { return "TComponent"; }

    // Applies one setting of a window description. Raises EReadError for a property the
    // class does not know; classes handle theirs and pass the rest to their base.
    // Here: Left and Top, a non-visual component's place on the design surface, which
    // has no effect when the program runs.
    virtual void SetProperty(const std::string& name, const TPropertyValue& value);
    // Binds an event of the description (OnClick and the like) to its handler.
    // Raises EReadError for an event the class does not have.
    virtual void SetEvent(const std::string& name, TNotifyEvent handler);
    // Told once the whole description has been read.
    virtual void Loaded() {}

private:
    TComponent* owner_;
    std::string name_;
    std::vector<TComponent*> components_;
};

// Letters a to z and A to Z compared alike; every other byte as it is.
bool SameText(std::string_view a, std::string_view b) noexcept;

}  // namespace classlib
