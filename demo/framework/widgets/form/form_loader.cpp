/*
 * Turns a parsed description into live components, walking its object tree from the root down. The
 * root is checked, named and given its properties first. A child is then looked up, created,
 * named, parented, stored in its field and given its properties before its own children are made.
 * The owner is the root at every depth; the enclosing object matters only as the parent of a
 * control. An error throws at once and nothing is rolled back.
 */
#include "form_loader.h"

#include "framework/core/controls.h"
#include "framework/core/same_text.h"

namespace {

class Loader {
public:
    Loader(TComponent& root, const PublishedMembers& published, std::string_view source,
           const PropertyTable& properties)
        : root_(root), published_(published), source_(source), properties_(properties) {}

    void Load(const FormObject& d) {
        // Compared exactly, case included, and before the root is touched, so a mismatch leaves
        // the form as it was.
        if (d.className != root_.ClassName())
            Fail(d.line, "the description is of class " + d.className + ", the form is a " +
                             root_.ClassName());
        root_.SetName(d.name);
        ApplyProperties(root_, d);
        for (const FormObject& child : d.children) MakeComponent(child, &root_);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw EFormError(source_, line, what);
    }

    const TComponentClass* FindClass(const std::string& name) const {
        if (const TComponentClass* c = published_.FindClass(name)) return c;
        return FindComponentClass(name);
    }

    void MakeComponent(const FormObject& d, TComponent* container) {
        const TComponentClass* cls = FindClass(d.className);
        if (!cls) Fail(d.line, "unknown class " + d.className + " of component " + d.name);
        // Tested before creation, so a refused name leaves no extra component behind.
        if (root_.FindComponent(d.name) || SameText(d.name, root_.Name()))
            Fail(d.line, "a component named " + d.name + " already exists");

        TComponent* component = cls->Create(&root_);
        component->SetName(d.name);
        // A component that is no control skips this step and may be nested in anything.
        if (auto* control = dynamic_cast<TControl*>(component)) {
            auto* parent = dynamic_cast<TWinControl*>(container);
            if (!parent)
                Fail(d.line, "control " + d.name + " cannot be placed in " + container->Name() +
                                 " (" + container->ClassName() + "), which holds no controls");
            control->SetParent(parent);
        }
        // A name without a published field is accepted; only a field that refuses the component is
        // an error.
        if (const PublishedMembers::Field* field = published_.FindField(d.name))
            if (!field->store(root_, component))
                Fail(d.line, d.name + " (" + component->ClassName() + ") does not fit the field " +
                                 field->name + " of " + root_.ClassName());

        ApplyProperties(*component, d);
        for (const FormObject& child : d.children) MakeComponent(child, component);
    }

    void ApplyProperties(TComponent& target, const FormObject& d) {
        // Goes in the order of the text, so of two values for one property the later is set last.
        for (const FormProperty& p : d.properties) {
            const PropertyTable::Setter* set = properties_.Find(target, p.name);
            if (!set)
                Fail(p.line, "unknown property " + p.name + " of " + d.name + " (" +
                                 target.ClassName() + ")");
            (*set)(target, PropertyValue(p, target, root_, published_, source_));
        }
    }

    TComponent& root_;
    const PublishedMembers& published_;
    std::string_view source_;
    const PropertyTable& properties_;
};

} // namespace

void LoadForm(TComponent& root, const PublishedMembers& published, const FormObject& description,
              std::string_view source, const PropertyTable& properties) {
    Loader(root, published, source, properties).Load(description);
}

void LoadForm(TComponent& root, const PublishedMembers& published, std::string_view text,
              std::string_view source, const PropertyTable& properties) {
    // Parsing finishes before root is touched, so a syntax error changes nothing.
    LoadForm(root, published, ParseFormText(text, source), source, properties);
}
