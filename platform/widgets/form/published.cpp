/*
 * Finds a form's published fields, handlers and component classes by linear search, where the
 * first match wins and null means none.
 */
#include "published.h"

#include "platform/widgets/form/form_properties.h"

const PublishedMembers::Field* PublishedMembers::FindField(const std::string& name) const {
    for (const Field& f : fields_)
        if (SameName(f.name, name)) return &f;
    return nullptr;
}

const PublishedMembers::Handler* PublishedMembers::FindHandler(const std::string& name) const {
    for (const Handler& h : handlers_)
        if (SameName(h.name, name)) return &h;
    return nullptr;
}

// Needs an exact match, unlike the two lookups above, which compare through SameName.
const TComponentClass* PublishedMembers::FindClass(const std::string& name) const {
    for (const TComponentClass& c : classes_)
        if (c.Name == name) return &c;
    return nullptr;
}

void PublishedMembers::ClearFields(TComponent& form, TComponent* component) const {
    for (const Field& f : fields_) f.clear(form, component);
}
