#include "form1.h"

#include "press/press.h"
#include "framework/core/dialogs.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

const PublishedMembers& TForm1::Published() const {
    static const auto members = PublishedOf<TForm1>()
                                    .Class<TXImage3>("TXImage3")
                                    .Field("xmg", &TForm1::xmg)
                                    .Field("Button1", &TForm1::Button1)
                                    .Handler("FormCreate", &TForm1::FormCreate)
                                    .Handler("Button1Click", &TForm1::Button1Click);
    return members;
}

void TForm1::FormCreate(TObject* /*Sender*/) {
    // The component's palette dialog has no folder of its own: let it start where we run.
    ForceCurrentDirectory = true;
    // The first use of the canvas sizes the display picture, so the size comes first.
    xmg->SetHeight(PressSide);
    xmg->SetWidth(PressSide);
    for (int i = 0; i < 2; ++i) {
        xmg->Bmp[i]->SetHeight(PressSide);
        xmg->Bmp[i]->SetWidth(PressSide);
    }
    SetupPalette(xmg->PalData);
    xmg->AssignPalette(0);
    xmg->ResizeBmp(0, PressSide, PressSide);
    xmg->AssignPalette(1);
    xmg->ResizeBmp(1, PressSide, PressSide);
    xmg->Canvas()->Draw(0, 0, xmg->Bmp[0]);
}

void TForm1::Button1Click(TObject* /*Sender*/) {
    RunPress(xmg->Rows[0], [] { ShowMessage("Geometry error!"); });
    xmg->Canvas()->Draw(0, 0, xmg->Bmp[0]);
}
