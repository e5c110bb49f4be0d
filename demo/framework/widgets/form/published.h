// What a form class offers its description by name: fields that receive the components the
// description makes, handlers that its events bind to, and the classes of those fields, which
// the reader finds before it asks the global class registry.
#pragma once

#include "framework/core/classes.h"

#include <functional>
#include <string>
#include <vector>

class PublishedMembers {
public:
    // Stores component in the field when its class fits; false when it does not.
    using FieldStore = std::function<bool(TComponent& form, TComponent* component)>;
    // Clears the field if it holds component.
    using FieldClear = std::function<void(TComponent& form, TComponent* component)>;
    // A handler bound to form.
    using HandlerBind = std::function<TNotifyEvent(TComponent& form)>;

    struct Field {
        std::string name;
        FieldStore store;
        FieldClear clear;
    };
    struct Handler {
        std::string name;
        HandlerBind bind;
    };

    // Look-ups compare names without regard to case (SameText); null when there is no such
    // member.
    const Field* FindField(const std::string& name) const;
    const Handler* FindHandler(const std::string& name) const;
    const TComponentClass* FindClass(const std::string& name) const;

    // Clears every field that holds component (it is going away).
    void ClearFields(TComponent& form, TComponent* component) const;

protected:
    std::vector<Field> fields_;
    std::vector<Handler> handlers_;
    std::vector<TComponentClass> classes_;
};

// Built once per form class:
//   PublishedOf<TForm1>().Class<TXImage3>("TXImage3").Field("xmg", &TForm1::xmg)
//       .Handler("FormCreate", &TForm1::FormCreate)
template <class Form> class PublishedOf : public PublishedMembers {
public:
    template <class C> PublishedOf& Class(const std::string& name) {
        classes_.push_back(ComponentClassOf<C>(name));
        return *this;
    }

    template <class C> PublishedOf& Field(const std::string& name, C* Form::*member) {
        fields_.push_back({name,
                           [member](TComponent& form, TComponent* component) {
                               C* typed = dynamic_cast<C*>(component);
                               if (component && !typed) return false;
                               static_cast<Form&>(form).*member = typed;
                               return true;
                           },
                           [member](TComponent& form, TComponent* component) {
                               Form& f = static_cast<Form&>(form);
                               if (component && f.*member == component) f.*member = nullptr;
                           }});
        return *this;
    }

    PublishedOf& Handler(const std::string& name, void (Form::*method)(TObject*)) {
        handlers_.push_back({name, [method](TComponent& form) -> TNotifyEvent {
                                 Form* f = &static_cast<Form&>(form);
                                 return [f, method](TObject* sender) { (f->*method)(sender); };
                             }});
        return *this;
    }
};
