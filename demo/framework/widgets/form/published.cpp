/*
 * Scans the member lists in order and returns the first match as a pointer into the vector, so
 * adding members later can invalidate that pointer.
 */
#include "published.h"

#include "framework/core/same_text.h"

const PublishedMembers::Field* PublishedMembers::FindField(const std::string& name) const {
    for (const Field& f : fields_)
        if (SameText(f.name, name)) return &f;
    return nullptr;
}

const PublishedMembers::Handler* PublishedMembers::FindHandler(const std::string& name) const {
    for (const Handler& h : handlers_)
        if (SameText(h.name, name)) return &h;
    return nullptr;
}

const TComponentClass* PublishedMembers::FindClass(const std::string& name) const {
    for (const TComponentClass& c : classes_)
        if (c.Name == name) return &c;
    return nullptr;
}

// Each clear function compares for itself, so a null component changes no field.
void PublishedMembers::ClearFields(TComponent& form, TComponent* component) const {
    for (const Field& f : fields_) f.clear(form, component);
}
