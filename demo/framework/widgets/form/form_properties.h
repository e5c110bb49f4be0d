// The properties a form description may set, by class: each entry names a property and knows
// how to store a description value into a component of its class.
#pragma once

#include "framework/core/graphics.h"
#include "framework/widgets/form/form_text.h"
#include "framework/widgets/form/published.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One property assignment being applied: converts the value to what the setter needs, or
// fails with a message naming the property, the component and the line.
class PropertyValue {
public:
    PropertyValue(const FormProperty& property, const TComponent& target, TComponent& root,
                  const PublishedMembers& published, std::string_view source);

    const FormProperty& Property() const { return property_; }

    std::int32_t Int32() const;
    bool Bool() const;
    std::string String() const;
    // The value when it is one of names (compared without regard to case); its index there.
    int Enum(const std::vector<std::string>& names) const;
    // A set whose elements are all among names: bit i stands for names[i].
    std::uint32_t Set(const std::vector<std::string>& names) const;
    TColor Color() const;
    // The root's published handler that the value names.
    TNotifyEvent Handler() const;

    [[noreturn]] void Fail(const std::string& what) const;

private:
    [[noreturn]] void WrongKind(const char* expected) const;

    const FormProperty& property_;
    const TComponent& target_;
    TComponent& root_;
    const PublishedMembers& published_;
    std::string_view source_;
};

class PropertyTable {
public:
    using Setter = std::function<void(TComponent& target, const PropertyValue& value)>;

    // Later entries win over earlier ones of the same name, so a class registered after its
    // base can give a property its own meaning.
    template <class T>
    void Add(const std::string& name, std::function<void(T&, const PropertyValue&)> set) {
        entries_.push_back(
            {name, [](const TComponent& c) { return dynamic_cast<const T*>(&c) != nullptr; },
             [set](TComponent& c, const PropertyValue& v) { set(dynamic_cast<T&>(c), v); }});
    }

    // Font.Name, Font.Height, Font.Charset, Font.Color and Font.Style of T's font.
    template <class T> void AddFont(const std::string& prefix, std::function<TFont*(T&)> font) {
        AddFontEntries(
            prefix, [font](TComponent& c) { return font(dynamic_cast<T&>(c)); },
            [](const TComponent& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }

    // Null when target's class has no property of that name (compared without regard to case).
    const Setter* Find(const TComponent& target, const std::string& name) const;

private:
    struct Entry {
        std::string name;
        std::function<bool(const TComponent&)> accepts;
        Setter set;
    };
    void AddFontEntries(const std::string& prefix, std::function<TFont*(TComponent&)> font,
                        std::function<bool(const TComponent&)> accepts);

    std::vector<Entry> entries_;
};

// The table the reader uses: the framework's controls (TControl, TWinControl, TButton) from
// the start; the window layer adds its own classes.
PropertyTable& FormProperties();
