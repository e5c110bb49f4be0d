// Ovantra: one window, one button; each press draws 25 random rotated ellipses.
#include "window/form1.h"
#include "framework/widgets/application.h"

int main() {
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (Exception& exception) {
        Application->ShowException(exception);
    }
    return 0;
}
