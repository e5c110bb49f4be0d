/*
 * Keeps the ownership tree of components and two process-wide slots: the map of component classes
 * by name and the installed design environment. InsertComponent and RemoveComponent change the
 * owner's list and the component's owner_ together, and the destructor relies on that to free a
 * whole subtree. RegisterComponentClass fills the map for FindComponentClass, while
 * RegisterComponents bypasses it and passes classes straight to the environment.
 */
#include "framework/core/classes.h"

#include "framework/core/same_text.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

TComponent::TComponent(TComponent* owner) {
    if (owner != nullptr) owner->InsertComponent(this);
}

TComponent::~TComponent() {
    // Set before the loop, so the destructors of owned components can already see it through an
    // owner pointer they kept.
    destroying_ = true;
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // Detaching first clears the component's owner_, so its destructor does not call back into
        // this list. The notice reaches only TComponent's own Notification here, since the derived
        // parts of this object are already gone.
        RemoveComponent(last);
        delete last;
    }
    if (owner_ != nullptr) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    if (index < 0 || index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    // Unnamed components have an empty name, so an empty search would otherwise match the first of
    // them.
    if (name.empty()) return nullptr;
    for (TComponent* c : components_)
        if (SameText(c->Name(), name)) return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
    if (component == nullptr || component->owner_ == this) return;
    // The old owner hears opRemove before the new one hears opInsert, and the component is never
    // in two lists.
    if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    if (component == nullptr || component->owner_ != this) return;
    // Sent before the erase, so during the notice the component is still in the list and its Owner
    // is still this one.
    Notification(component, TOperation::opRemove);
    std::erase(components_, component);
    component->owner_ = nullptr;
}

void TComponent::Notification(TComponent* /*component*/, TOperation /*operation*/) {}

namespace {
std::map<std::string, TComponentClass>& ClassRegistry() {
    // Created on first use, so even a static initialiser in another source file can register a
    // class.
    static std::map<std::string, TComponentClass> registry;
    return registry;
}

TDesignEnvironment*& InstalledDesignEnvironment() {
    static TDesignEnvironment* env = nullptr;
    return env;
}
} // namespace

void RegisterComponentClass(const TComponentClass& componentClass) {
    ClassRegistry()[componentClass.Name] = componentClass;
}

void RegisterComponentClass(const std::string& name, TComponentFactory factory) {
    RegisterComponentClass(TComponentClass{name, std::move(factory)});
}

const TComponentClass* FindComponentClass(const std::string& name) {
    const auto& registry = ClassRegistry();
    auto it = registry.find(name);
    // Map entries do not move, so the pointer stays valid as more classes are added; registering
    // the same name again changes what it points to.
    return it == registry.end() ? nullptr : &it->second;
}

TDesignEnvironment* SetDesignEnvironment(TDesignEnvironment* env) {
    return std::exchange(InstalledDesignEnvironment(), env);
}

TDesignEnvironment* DesignEnvironment() {
    return InstalledDesignEnvironment();
}

void RegisterComponents(const std::string& page, const std::vector<TComponentClass>& classes) {
    TDesignEnvironment* env = InstalledDesignEnvironment();
    if (env == nullptr) throw Exception("Invalid component registration");
    env->RegisterComponents(page, classes);
}
