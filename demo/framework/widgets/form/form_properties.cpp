/*
 * Converts description values to the types that setters take, and keeps the table that maps a
 * property name and a component's class to its setter. The loader finds a setter in the table and
 * calls it with a PropertyValue; the setter picks the conversion, such as Int32 or Enum, and so
 * decides which kinds of value are accepted. A conversion that does not fit throws before the
 * component's own setter is called. The table is shared by all callers of FormProperties.
 */
#include "form_properties.h"

#include "framework/core/same_text.h"
#include "framework/core/stdctrls.h"

#include <cctype>
#include <limits>

namespace {

std::string Describe(const TComponent& c) {
    return (c.Name().empty() ? std::string("(unnamed)") : c.Name()) + " (" + c.ClassName() + ")";
}

struct NamedColor {
    const char* name;
    TColor color;
};
constexpr NamedColor NamedColors[] = {
    {"clBlack", clBlack},
    {"clWhite", clWhite},
    {"clWindowText", clWindowText},
    {"clBtnFace", clBtnFace},
};

struct NamedCharset {
    const char* name;
    BYTE charset;
};
constexpr NamedCharset NamedCharsets[] = {{"ANSI_CHARSET", ANSI_CHARSET},
                                          {"DEFAULT_CHARSET", DEFAULT_CHARSET}};

} // namespace

PropertyValue::PropertyValue(const FormProperty& property, const TComponent& target,
                             TComponent& root, const PublishedMembers& published,
                             std::string_view source)
    : property_(property), target_(target), root_(root), published_(published), source_(source) {}

void PropertyValue::Fail(const std::string& what) const {
    throw EFormError(source_, property_.line,
                     "property " + property_.name + " of " + Describe(target_) + ": " + what);
}

// Never returns, which is why Enum and Color can end with this call and no return statement.
void PropertyValue::WrongKind(const char* expected) const {
    Fail(std::string("expected ") + expected + ", found " + property_.value.Describe());
}

// Parsed integers have 64 bits, so the range is checked before narrowing: 2147483647 passes and
// 2147483648 fails.
std::int32_t PropertyValue::Int32() const {
    const FormValue& v = property_.value;
    if (v.kind != FormValue::Kind::Integer) WrongKind("an integer");
    if (v.integer < std::numeric_limits<std::int32_t>::min() ||
        v.integer > std::numeric_limits<std::int32_t>::max())
        Fail("integer out of range: " + v.Describe());
    return static_cast<std::int32_t>(v.integer);
}

// True has index 1 in the list. Only the two words are accepted, in any case; the integers 0 and 1
// are the wrong kind.
bool PropertyValue::Bool() const {
    return Enum({"False", "True"}) == 1;
}

std::string PropertyValue::String() const {
    if (property_.value.kind != FormValue::Kind::String) WrongKind("a string");
    return property_.value.text;
}

int PropertyValue::Enum(const std::vector<std::string>& names) const {
    const FormValue& v = property_.value;
    if (v.kind == FormValue::Kind::Identifier)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (SameText(v.text, names[i])) return static_cast<int>(i);
    // A value of another kind and an unknown word both end here, with the accepted names listed in
    // the message.
    std::string expected = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) expected += (i ? ", " : "") + names[i];
    WrongKind(expected.c_str());
}

std::uint32_t PropertyValue::Set(const std::vector<std::string>& names) const {
    const FormValue& v = property_.value;
    if (v.kind != FormValue::Kind::Set) WrongKind("a set");
    std::uint32_t bits = 0;
    for (const std::string& item : v.items) {
        std::size_t i = 0;
        while (i < names.size() && !SameText(item, names[i])) ++i;
        if (i == names.size()) Fail("unknown set element " + item);
        // With the names fsBold, fsItalic, fsUnderline, the value [fsBold, fsUnderline] gives 1 |
        // 4 = 5. An element given twice sets the same bit again. The result has 32 bits, so names
        // may hold at most 32 entries.
        bits |= 1u << i;
    }
    return bits;
}

TColor PropertyValue::Color() const {
    const FormValue& v = property_.value;
    if (v.kind == FormValue::Kind::Integer) {
        // The limit applies to numbers only; a named colour is returned as its constant, without
        // this check.
        if (v.integer < 0 || v.integer > 0xFFFFFF) Fail("colour out of range: " + v.Describe());
        return static_cast<TColor>(v.integer);
    }
    if (v.kind == FormValue::Kind::Identifier)
        for (const NamedColor& c : NamedColors)
            if (SameText(v.text, c.name)) return c.color;
    WrongKind("a colour");
}

TNotifyEvent PropertyValue::Handler() const {
    const FormValue& v = property_.value;
    if (v.kind != FormValue::Kind::Identifier) WrongKind("a handler name");
    const PublishedMembers::Handler* h = published_.FindHandler(v.text);
    if (!h) Fail("unknown handler " + v.text + " (" + root_.ClassName() + " has no such method)");
    // Binds the handler to this root object; nothing is called yet.
    return h->bind(root_);
}

const PropertyTable::Setter* PropertyTable::Find(const TComponent& target,
                                                 const std::string& name) const {
    // Searches from the newest entry back, which lets a later entry override an earlier one. The
    // result points into the vector, so adding entries may invalidate it; use it before the table
    // grows.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (SameText(it->name, name) && it->accepts(target)) return &it->set;
    return nullptr;
}

void PropertyTable::AddFontEntries(const std::string& prefix,
                                   std::function<TFont*(TComponent&)> font,
                                   std::function<bool(const TComponent&)> accepts) {
    // The stored lambda copies font and set because it outlives this call. The font function must
    // not return null, as its result is dereferenced. With the prefix Font, the entry Name becomes
    // Font.Name, the dotted form in which the parser delivers the name.
    auto add = [&](const char* name, std::function<void(TFont&, const PropertyValue&)> set) {
        entries_.push_back(
            {prefix + "." + name, accepts,
             [font, set](TComponent& c, const PropertyValue& v) { set(*font(c), v); }});
    };
    add("Name", [](TFont& f, const PropertyValue& v) { f.SetName(v.String()); });
    add("Height", [](TFont& f, const PropertyValue& v) { f.SetHeight(v.Int32()); });
    add("Size", [](TFont& f, const PropertyValue& v) { f.SetSize(v.Int32()); });
    add("Color", [](TFont& f, const PropertyValue& v) { f.SetColor(v.Color()); });
    add("Charset", [](TFont& f, const PropertyValue& v) {
        // A character set may be a number from 0 to 255 or one of the known names; the kind is
        // tested first because Enum rejects integers.
        if (v.Property().value.kind == FormValue::Kind::Integer) {
            const std::int32_t n = v.Int32();
            if (n < 0 || n > 255) v.Fail("character set out of range");
            f.SetCharset(static_cast<BYTE>(n));
            return;
        }
        std::vector<std::string> names;
        for (const NamedCharset& c : NamedCharsets) names.push_back(c.name);
        // The names were collected in table order, so the index from Enum also fits the table.
        f.SetCharset(NamedCharsets[v.Enum(names)].charset);
    });
    add("Style", [](TFont& f, const PropertyValue& v) {
        const std::uint32_t bits = v.Set({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
        TFontStyles style;
        // Bit i becomes the TFontStyle of value i, so the names above must keep the order of the
        // enum. The style is built from empty, so styles not listed are switched off.
        for (unsigned i = 0; i < 4; ++i)
            if (bits & (1u << i)) style.Include(static_cast<TFontStyle>(i));
        f.SetStyle(style);
    });
}

namespace {

PropertyTable MakeCoreProperties() {
    PropertyTable t;
    using V = const PropertyValue&;
    // An entry accepts derived classes too, so those for TControl also serve a TButton or a form.
    t.Add<TControl>("Left", [](TControl& c, V v) { c.SetLeft(v.Int32()); });
    t.Add<TControl>("Top", [](TControl& c, V v) { c.SetTop(v.Int32()); });
    t.Add<TControl>("Width", [](TControl& c, V v) { c.SetWidth(v.Int32()); });
    t.Add<TControl>("Height", [](TControl& c, V v) { c.SetHeight(v.Int32()); });
    t.Add<TControl>("Visible", [](TControl& c, V v) { c.SetVisible(v.Bool()); });
    t.Add<TWinControl>("TabOrder", [](TWinControl& c, V v) { c.SetTabOrder(v.Int32()); });
    t.Add<TButton>("Caption", [](TButton& c, V v) { c.SetCaption(v.String()); });
    t.Add<TButton>("OnClick", [](TButton& c, V v) { c.OnClick = v.Handler(); });
    return t;
}

} // namespace

PropertyTable& FormProperties() {
    // Built on the first call and returned by reference, so entries that other code adds are seen
    // by later loads.
    static PropertyTable table = MakeCoreProperties();
    return table;
}
