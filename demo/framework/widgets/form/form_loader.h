// Builds a form from its description: names the form and applies its properties, makes each
// described component by class name (the form's published classes first, then the registry),
// owned by the form and placed in its enclosing control, stores it in the published field of
// its name and applies its properties; event properties bind to the form's published handlers.
#pragma once

#include "framework/widgets/form/form_properties.h"
#include "framework/widgets/form/form_text.h"
#include "framework/widgets/form/published.h"

#include <string_view>

// Throws EFormError naming the line for an unknown class, property or handler, a value of the
// wrong kind, a duplicate name, a component that does not fit its field, or a description of
// another class than root's. Components made before the error stay owned by root.
void LoadForm(TComponent& root, const PublishedMembers& published, const FormObject& description,
              std::string_view source, const PropertyTable& properties = FormProperties());

// Parses text first; its errors are EFormError as well.
void LoadForm(TComponent& root, const PublishedMembers& published, std::string_view text,
              std::string_view source, const PropertyTable& properties = FormProperties());
