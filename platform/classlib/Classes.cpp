/*
 * Keeps the ownership tree, in which a component joins its owner's list when made and leaves it
 * when destroyed, and rejects settings that no derived class took.
 */
#include "Classes.h"

#include <algorithm>

namespace classlib {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Taken off the list and cut loose before the delete, so the child's destructor does not
        // search this list while it is being emptied.
        last->owner_ = nullptr;
        delete last;
    }
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

TComponent* TComponent::FindComponent(std::string_view name) const noexcept {
    for (TComponent* component : components_)
        if (SameText(component->Name(), name)) return component;
    return nullptr;
}

void TComponent::SetProperty(const std::string& name, const TPropertyValue& value) {
    if ((name == "Left" || name == "Top") && value.kind == TPropertyValue::Kind::Integer) return;
    throw EReadError("Property " + name + " does not exist");
}

void TComponent::SetEvent(const std::string& name, TNotifyEvent) {
    throw EReadError("Property " + name + " does not exist");
}

bool SameText(std::string_view a, std::string_view b) noexcept {
    // ASCII only, whatever the locale: 'Q' is 0x51 and becomes 0x71, 'q'.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace classlib
