// The framework's own control classes, made known by name to readers of form descriptions.
#pragma once

// Registers TImage and TButton with the class registry (RegisterComponentClass). The
// application does it in Initialize; a program that reads form descriptions without one calls
// it itself. Calling it again changes nothing.
void RegisterStandardClasses();
