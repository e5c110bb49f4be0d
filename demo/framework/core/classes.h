// The framework's object model: components that own components, a registry that makes
// components by class name (the form description reader needs it), and the hand-over of
// component classes to a design environment.
#pragma once

#include "fpu/exceptions.h"

#include <functional>
#include <string>
#include <vector>

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    virtual std::string ClassName() const { return "TObject"; }
};

class TPersistent : public TObject {
public:
    std::string ClassName() const override { return "TPersistent"; }
};

// Event handlers take the object that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// An index outside a list, or a count that cannot be one.
class EListError : public Exception {
public:
    using Exception::Exception;
};

class TComponent;

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    // Owner may be null; otherwise the owner frees this component with delete when it is freed
    // itself, so an owned component must have been made with new.
    explicit TComponent(TComponent* owner);
    // Frees every owned component, the last inserted first, then leaves the owner's list.
    ~TComponent() override;

    std::string ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    // Throws EListError outside 0 ... ComponentCount() - 1.
    TComponent* Components(int index) const;
    // The owned component of that name (compared by SameText); null when there is none or
    // name is empty.
    TComponent* FindComponent(const std::string& name) const;

    // Moves a component into or out of this component's list; the component's Owner follows.
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);

    // True once the destructor has begun; owned components are still alive then.
    bool Destroying() const { return destroying_; }

protected:
    // Told about every component inserted into or removed from this one's list (a form clears
    // its field for a component that goes away).
    virtual void Notification(TComponent* component, TOperation operation);

private:
    TComponent* owner_ = nullptr;
    std::string name_;
    std::vector<TComponent*> components_;
    bool destroying_ = false;
};

// A component class as the registry and a design environment see it: its name and a way to
// make an instance owned by a given owner.
using TComponentFactory = std::function<TComponent*(TComponent* owner)>;

struct TComponentClass {
    std::string Name;
    TComponentFactory Create;
};

template <class T> TComponentClass ComponentClassOf(const std::string& name) {
    return TComponentClass{name, [](TComponent* owner) -> TComponent* { return new T(owner); }};
}

// Class registry for readers of form descriptions. It starts empty: each class is registered
// explicitly (RegisterStandardClasses for the framework's own controls); registering a name
// again replaces its factory.
void RegisterComponentClass(const TComponentClass& componentClass);
void RegisterComponentClass(const std::string& name, TComponentFactory factory);
template <class T> void RegisterComponentClass(const std::string& name) {
    RegisterComponentClass(ComponentClassOf<T>(name));
}
// Null when no class of that name is registered (names compare case-sensitively).
const TComponentClass* FindComponentClass(const std::string& name);

// A design environment that takes component classes for its palette pages. The host that runs
// one installs it; the program itself never does.
class TDesignEnvironment {
public:
    virtual ~TDesignEnvironment() = default;
    virtual void RegisterComponents(const std::string& page,
                                    const std::vector<TComponentClass>& classes) = 0;
};

// Installs env (not owned; null removes it) and returns the one installed before.
TDesignEnvironment* SetDesignEnvironment(TDesignEnvironment* env);
TDesignEnvironment* DesignEnvironment();

// Hands the classes to the installed design environment; without one, throws
// Exception("Invalid component registration").
void RegisterComponents(const std::string& page, const std::vector<TComponentClass>& classes);
