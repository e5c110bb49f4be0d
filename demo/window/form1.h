// The demo's main window: the paletted image xmg and the button "&Test" that draws a new set of
// random ellipses into it.
#pragma once

#include "framework/core/stdctrls.h"
#include "framework/widgets/form.h"
#include "ximage/ximage3.h"

class TForm1 : public TForm {
public: // published: bound by name from the description TFORM1
    TXImage3* xmg = nullptr;
    TButton* Button1 = nullptr;
    void FormCreate(TObject* Sender);
    void Button1Click(TObject* Sender);

public:
    explicit TForm1(TComponent* Owner);

    std::string ClassName() const override { return "TForm1"; }

protected:
    const PublishedMembers& Published() const override;
};

extern TForm1* Form1;
