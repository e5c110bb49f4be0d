/*
 * Registers two component classes, each under a string equal to its C++ name.
 */
#include "platform/core/standard_classes.h"

#include "platform/core/classes.h"
#include "platform/core/image.h"
#include "platform/core/stdctrls.h"

void RegisterStandardClasses() {
    RegisterComponentClass<TImage>("TImage");
    RegisterComponentClass<TButton>("TButton");
}
