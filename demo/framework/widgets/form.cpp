/*
 * Implements the form: its properties, its creation from a text resource, and showing and closing.
 * The constructor only prepares a hidden form; the window and the exception reporter must be set
 * before AfterConstruction, which loads the description, attaches peers and runs OnCreate in that
 * order. Later changes to border, colour or font are stored first and then passed to the peer,
 * which applies them to the window.
 */
#include "form.h"

#include "framework/widgets/form/form_loader.h"
#include "framework/widgets/peers.h"

#include <QApplication>
#include <QFile>

#include <cctype>

namespace {

void AddFormProperties(PropertyTable& t) {
    using V = const PropertyValue&;
    t.Add<TForm>("Caption", [](TForm& f, V v) { f.SetCaption(v.String()); });
    t.Add<TForm>("ClientWidth", [](TForm& f, V v) { f.SetClientWidth(v.Int32()); });
    t.Add<TForm>("ClientHeight", [](TForm& f, V v) { f.SetClientHeight(v.Int32()); });
    // The enum value is the position of the name in this list, so the order must match
    // TFormBorderStyle. The same holds for Position below and, bit by bit, for BorderIcons.
    t.Add<TForm>("BorderStyle", [](TForm& f, V v) {
        f.SetBorderStyle(static_cast<TFormBorderStyle>(v.Enum(
            {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"})));
    });
    t.Add<TForm>("BorderIcons", [](TForm& f, V v) {
        f.SetBorderIcons(
            TBorderIcons::FromBits(v.Set({"biSystemMenu", "biMinimize", "biMaximize", "biHelp"})));
    });
    t.Add<TForm>("Position", [](TForm& f, V v) {
        f.SetPosition(static_cast<TPosition>(v.Enum(
            {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
             "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"})));
    });
    t.Add<TForm>("Color", [](TForm& f, V v) { f.SetColor(v.Color()); });
    t.AddFont<TForm>("Font", [](TForm& f) { return f.Font(); });
    t.Add<TForm>("OldCreateOrder", [](TForm& f, V v) { f.OldCreateOrder = v.Bool(); });
    t.Add<TForm>("PixelsPerInch", [](TForm& f, V v) { f.PixelsPerInch = v.Int32(); });
    t.Add<TForm>("TextHeight", [](TForm& f, V v) { f.TextHeight = v.Int32(); });
    t.Add<TForm>("OnCreate", [](TForm& f, V v) { f.OnCreate = v.Handler(); });
}

const PropertyTable& WindowProperties() {
    // A function-local static, so the properties are added once, on the first form loaded, however
    // many follow.
    static const bool added = (AddFormProperties(FormProperties()), true);
    (void)added;
    return FormProperties();
}

std::string ResourceName(const std::string& className) {
    std::string name = className;
    // The cast to unsigned char matters because toupper is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

TForm::TForm(TComponent* owner) : TWinControl(owner), font_(std::make_unique<TFont>()) {
    if (!QApplication::instance())
        throw Exception("A form needs the application's Initialize before it is made");
    // Controls start visible; a form stays hidden until Show.
    SetVisible(false);
    font_->OnChange = [this](TObject*) { AppearanceChanged(); };
}

// Frees the components last to first while the form's own members still exist. Derived parts are
// already gone by now, so virtual calls land in TForm: Published gives the empty table, and no
// field of a derived class is touched.
TForm::~TForm() {
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    // The handler holds the address of this form, so it is taken off before the font goes.
    font_->OnChange = nullptr;
}

// Kept out of the constructor because ClassName and Published are virtual and reach the derived
// class only once the object is complete. An exception from here leaves the form to its creator to
// free.
void TForm::AfterConstruction() {
    // A plain TForm has no description of its own; a derived class must have a resource under its
    // upper-case name.
    if (ClassName() != "TForm") {
        const std::string name = ResourceName(ClassName());
        QFile resource(QString::fromStdString(FormResourceFolder + name));
        if (!resource.open(QIODevice::ReadOnly))
            throw EResNotFound("Resource " + name + " not found");
        const QByteArray text = resource.readAll();
        // The view points into text, which lives until the end of this block.
        LoadForm(*this, Published(), std::string_view(text.constData(), text.size()), name,
                 WindowProperties());
    }
    // Comes after loading, when the controls from the description exist, and before OnCreate, so
    // that the handler finds them with their peers.
    AttachPeers(*this, exceptionReporter_);
    RunEventHandler(exceptionReporter_, this, [this] {
        if (OnCreate) OnCreate(this);
    });
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    AppearanceChanged();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    AppearanceChanged();
}

void TForm::SetColor(TColor color) {
    color_ = color;
    AppearanceChanged();
}

void TForm::AppearanceChanged() {
    // Without a peer the new value just waits in its field.
    if (Peer()) Peer()->AppearanceChanged(*this);
}

void TForm::Show() {
    // A visible form is brought to the front instead, since setting Visible again would change
    // nothing.
    if (Visible()) {
        if (QWidget* w = Window()) {
            w->raise();
            w->activateWindow();
        }
        return;
    }
    SetVisible(true);
}

void TForm::Close() {
    // Hides the form but does not free it. OnClosed comes second, so the form is already hidden
    // when, for a main form, the handler ends the message loop.
    SetVisible(false);
    if (OnClosed) OnClosed(*this);
}

QWidget* TForm::Window() const {
    return PeerWidget(this);
}

const PublishedMembers& TForm::Published() const {
    // Static because a reference is returned. Derived forms override this to name their fields.
    static const PublishedMembers none;
    return none;
}

void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    // A component may be deleted before its form; clearing the published fields that refer to it
    // keeps them from dangling.
    if (operation == TOperation::opRemove) Published().ClearFields(*this, component);
}
