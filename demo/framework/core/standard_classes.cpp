/*
 * Ties the class names used in form descriptions to the control types they create.
 */
#include "framework/core/standard_classes.h"

#include "framework/core/classes.h"
#include "framework/core/image.h"
#include "framework/core/stdctrls.h"

void RegisterStandardClasses() {
    RegisterComponentClass<TImage>("TImage");
    RegisterComponentClass<TButton>("TButton");
}
