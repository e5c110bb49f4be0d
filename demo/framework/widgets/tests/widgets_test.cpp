// The Qt window layer on the offscreen platform: forms from descriptions, control peers, the
// error box for exceptions that handlers let out, and the message and file dialog hosts.
#include "fpu/fpu.h"
#include "modal_answerer.h"
#include "framework/core/dialogs.h"
#include "framework/core/image.h"
#include "framework/core/stdctrls.h"
#include "framework/widgets/application.h"
#include "framework/widgets/dialog_hosts.h"
#include "framework/widgets/form/form_text.h"
#include "framework/widgets/peers.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cfenv>
#include <fstream>
#include <memory>

namespace {

// Gives the tests a form whose handlers count their calls and throw on demand. The counters belong
// to each form, while the two fail flags are static, because CreateForm runs FormCreate before a
// test has an instance it could set a flag on.
class TTestForm : public TForm {
public:
    TImage* Picture = nullptr;
    TButton* Go = nullptr;
    int created = 0;
    int clicks = 0;
    static inline bool failCreate = false;
    static inline bool failClick = false;

    explicit TTestForm(TComponent* owner) : TForm(owner) {}
    std::string ClassName() const override { return "TTestForm"; }

    void FormCreate(TObject*) {
        ++created;
        if (!failCreate) return;
        // The width changes before the throw, so a test can tell whether work done ahead of the
        // exception is kept.
        Picture->SetWidth(77);
        throw EOverflow();
    }
    void GoClick(TObject*) {
        ++clicks;
        if (failClick) {
            // Raises the fault as well as throwing, so that the test can check that no fault is
            // still pending once the error box has been answered.
            RaiseFpuFaults(FpuInvalid);
            throw EInvalidOp();
        }
    }

protected:
    const PublishedMembers& Published() const override {
        // Ties the names used in a form description to the members of this class. The table is
        // built on the first call and shared by every TTestForm; a renamed member needs its string
        // here and in the description kept in step.
        static const auto members = PublishedOf<TTestForm>()
                                        .Field("Picture", &TTestForm::Picture)
                                        .Field("Go", &TTestForm::Go)
                                        .Handler("FormCreate", &TTestForm::FormCreate)
                                        .Handler("GoClick", &TTestForm::GoClick);
        return members;
    }
};

// A form whose class name is chosen by the test, to reach one of the broken descriptions.
class TNamedForm : public TForm {
public:
    // CreateForm constructs the form itself and passes only an owner, so the name has to arrive
    // through a static. Set it before CreateForm: the constructor copies it into name_, and later
    // changes do not reach a form already made.
    static inline std::string nextName;
    explicit TNamedForm(TComponent* owner) : TForm(owner), name_(nextName) {}
    std::string ClassName() const override { return name_; }
    void FormCreate(TObject*) {}

protected:
    const PublishedMembers& Published() const override {
        static const auto members =
            PublishedOf<TNamedForm>().Handler("FormCreate", &TNamedForm::FormCreate);
        return members;
    }

private:
    std::string name_;
};

// Renders the widget into an image with opaque pixels, so that pixel() can be compared directly
// with qRgb(), whose alpha is always 255.
QImage Grab(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Puts back, when it goes, the environment variable and the current folder that a test changes,
// however the test ends.
class ScopedHomeAndFolder {
public:
    // Whether HOME was set is kept apart from its value, because qgetenv returns an empty array
    // both for an unset variable and for one set to nothing. The destructor needs the difference
    // to choose between qputenv and qunsetenv.
    ScopedHomeAndFolder()
        : hadHome_(qEnvironmentVariableIsSet("HOME")), home_(qgetenv("HOME")),
          folder_(QDir::currentPath()) {}
    ~ScopedHomeAndFolder() {
        QDir::setCurrent(folder_);
        if (hadHome_)
            qputenv("HOME", home_);
        else
            qunsetenv("HOME");
    }

private:
    bool hadHome_;
    QByteArray home_;
    QString folder_;
};

} // namespace

// Runs each test between init and cleanup, which give it a fresh answerer and then require that no
// form and no unexpected box is left behind. Tests share the one global Application, so whatever a
// test leaves in it would reach the next one.
class WidgetsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModalAnswerer> answerer;
    // Filled by CreateForm and deleted by cleanup. A test whose form is freed some other way must
    // set this to null before it ends.
    TTestForm* form = nullptr;

    // Needs an Application without components, so the new form is its first. It returns once the
    // window is exposed, so that later grabs, clicks and focus checks act on a window that is
    // really on screen.
    void MakeForm() {
        QVERIFY(Application->ComponentCount() == 0);
        Application->CreateForm(form);
        QVERIFY(form);
        form->Show();
        QVERIFY(QTest::qWaitForWindowExposed(form->Window()));
    }

private slots:
    void initTestCase() { Application->Initialize(); }

    void init() {
        // A new answerer starts with nothing in seen and no onDialog, so an answer left unused by
        // one test cannot be given to a dialog of the next.
        answerer = std::make_unique<ModalAnswerer>();
        TTestForm::failCreate = false;
        TTestForm::failClick = false;
    }

    void cleanup() {
        // The form goes while the answerer is still installed, so a modal box opened during
        // destruction would be answered rather than block the run. Deleting null, for tests that
        // made no form, does nothing.
        delete form;
        form = nullptr;
        // A test that expects boxes therefore has to clear seen as its last step, after checking
        // them.
        QVERIFY2(answerer->seen.empty(), "a box or dialog showed that the test did not expect");
        answerer.reset();
        QCOMPARE(Application->ComponentCount(), 0);
    }

    void FormFollowsItsDescription() {
        MakeForm();
        QCOMPARE(form->created, 1);
        QCOMPARE(Application->MainForm(), form);
        QWidget* w = form->Window();
        QCOMPARE(w->windowTitle(), QString("Test window"));
        QCOMPARE(w->pos(), QPoint(10, 20)); // poDesigned keeps Left and Top
        QCOMPARE(w->size(), QSize(200, 150));
        // bsSizeable with the default icons: resizable, with a maximise box.
        QVERIFY(w->minimumSize() != w->maximumSize());
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(w->font().pixelSize(), 12);
        QVERIFY(w->font().bold());

        QWidget* picture = PeerWidget(form->Picture);
        auto* go = qobject_cast<QPushButton*>(PeerWidget(form->Go));
        QVERIFY(picture && go);
        QCOMPARE(picture->parentWidget(), w);
        QCOMPARE(picture->geometry(), QRect(5, 6, 50, 40));
        QCOMPARE(go->geometry(), QRect(100, 110, 80, 24));
        QCOMPARE(go->text(), QString("&Go"));
        QVERIFY(go->hasFocus());

        // The model leads: its changes reach the widgets.
        form->Go->SetBounds(90, 100, 70, 30);
        form->Go->SetCaption("&Again");
        QCOMPARE(go->geometry(), QRect(90, 100, 70, 30));
        QCOMPARE(go->text(), QString("&Again"));
        form->Go->SetVisible(false);
        QVERIFY(!go->isVisible());
        form->SetColor(clBlack);
        // Pixel (1, 1) lies outside both controls, as the picture starts at (5, 6) and the button
        // now at (90, 100), so it shows the form's own colour.
        QCOMPARE(Grab(w).pixel(1, 1), qRgb(0, 0, 0));
    }

    void PictureShowsTheCanvasAndRepaintsOnChange() {
        MakeForm();
        QWidget* w = form->Window();
        QCOMPARE(Grab(w).pixel(5, 6), qRgb(255, 255, 255)); // no picture yet: the form's white

        TBitmap bitmap;
        bitmap.SetPixelFormat(pf8bit);
        LOGPALETTE lp{};
        lp.palVersion = PaletteVersion;
        lp.palNumEntries = 256;
        // Entry i is red i, no green and blue 255 - i, so every index has a colour of its own:
        // index 70 shows as (70, 0, 185) and index 200 as (200, 0, 55).
        for (int i = 0; i < 256; ++i)
            lp.palPalEntry[i] = {static_cast<BYTE>(i), 0, static_cast<BYTE>(255 - i), 0};
        bitmap.SetPalette(CreatePalette(&lp));
        bitmap.SetSize(8, 2);
        // The top row steps through indices 0, 10, ... 70 and the second row is constant, so
        // swapped rows or a shift sideways would change the pixels compared below.
        for (int x = 0; x < 8; ++x) {
            bitmap.ScanLine(0)[x] = static_cast<std::uint8_t>(10 * x); // top row
            bitmap.ScanLine(1)[x] = 200;
        }
        form->Picture->Canvas()->Draw(0, 0, &bitmap);
        QImage shot = Grab(w);
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(shot.pixel(5 + x, 6), qRgb(10 * x, 0, 255 - 10 * x));
            QCOMPARE(shot.pixel(5 + x, 7), qRgb(200, 0, 55));
        }
        QCOMPARE(shot.pixel(5 + 8, 6), qRgb(255, 255, 255)); // the rest of the picture, white
        QCOMPARE(shot.pixel(4, 6), qRgb(255, 255, 255));     // outside: the form's colour

        // This pixel was index 0, shown as (0, 0, 255). Index 255 is pure red, so the comparison
        // can pass only when the second Draw has reached the window; QTRY_COMPARE keeps handling
        // events and grabbing again until it does or time runs out.
        bitmap.ScanLine(0)[0] = 255;
        form->Picture->Canvas()->Draw(0, 0, &bitmap);
        QTRY_COMPARE(Grab(w).pixel(5, 6), qRgb(255, 0, 0));
    }

    void ExceptionInAHandlerIsShownAndTheWindowGoesOn() {
        MakeForm();
        auto* go = qobject_cast<QPushButton*>(PeerWidget(form->Go));
        TTestForm::failClick = true;
        // The click returns only after the error box has come and gone: the box runs its own event
        // loop, in which the answerer records it and presses OK.
        QTest::mouseClick(go, Qt::LeftButton);
        QCOMPARE(form->clicks, 1);
        QCOMPARE(answerer->seen.size(), std::size_t{1});
        const SeenBox& box = answerer->seen[0];
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QString::fromStdString(Application->Title()));
        QCOMPARE(box.text, QString("Invalid floating point operation."));
        QCOMPARE(box.buttons, QStringList{"OK"});
        QVERIFY(!FpuFaultPending()); // set back after the box

        TTestForm::failClick = false;
        // Qt matches shortcuts only for the active window, and the box may have taken that state
        // away. Alt+G is the accelerator because the button's caption is "&Go".
        form->Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form->Window()));
        QTest::keyClick(form->Window(), Qt::Key_G, Qt::AltModifier);
        QCOMPARE(form->clicks, 2); // the accelerator clicks at once, as the mouse does
        QCOMPARE(answerer->seen.size(), std::size_t{1});
        QVERIFY(form->Window()->isVisible());
        answerer->seen.clear();
    }

    void ExceptionInOnCreateIsShownAndCreationGoesOn() {
        // Must be set before MakeForm, since FormCreate runs inside CreateForm.
        TTestForm::failCreate = true;
        MakeForm();
        QCOMPARE(answerer->seen.size(), std::size_t{1});
        QCOMPARE(answerer->seen[0].text, QString("Floating point overflow."));
        QCOMPARE(form->Picture->Width(), 77); // what OnCreate did before the fault stays
        QCOMPARE(form->Picture->Height(), 40);
        QCOMPARE(PeerWidget(form->Picture)->width(), 77);
        answerer->seen.clear();
    }

    // Each row names a form class whose description is broken in one way, and the exact message
    // expected. The resource name in a message is the class name in capitals, so TBadClassForm is
    // reported as TBADCLASSFORM.
    void DescriptionErrorsNameWhatAndWhere_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown class")
            << "TBadClassForm"
            << "TBADCLASSFORM, line 4: unknown class TSlider of component Slider1";
        QTest::newRow("unknown property")
            << "TBadPropertyForm"
            << "TBADPROPERTYFORM, line 5: unknown property Flavour of Go (TButton)";
        QTest::newRow("unknown handler")
            << "TBadHandlerForm"
            << "TBADHANDLERFORM, line 3: property OnClick of Go (TButton): unknown handler "
               "StopClick (TBadHandlerForm has no such method)";
        QTest::newRow("malformed") << "TMalformedForm"
                                   << "TMALFORMEDFORM, line 6: missing 'end' of object BadForm "
                                      "(line 1)";
        QTest::newRow("no description") << "TLostForm"
                                        << "Resource TLOSTFORM not found";
    }

    void DescriptionErrorsNameWhatAndWhere() {
        QFETCH(QString, className);
        QFETCH(QString, message);
        TNamedForm::nextName = className.toStdString();
        // Counted before the attempt, so that the comparison at the end shows that a failed
        // creation leaves no window behind.
        const int windows = QApplication::topLevelWidgets().size();
        TNamedForm* named = nullptr;
        try {
            Application->CreateForm(named);
            // QFAIL records the failure and returns from the test; it does not throw, so the
            // handler below sees only what CreateForm threw.
            QFAIL("the form was made");
        } catch (const Exception& e) {
            QCOMPARE(QString::fromStdString(e.Message()), message);
        }
        QCOMPARE(named, nullptr);
        QCOMPARE(Application->ComponentCount(), 0);
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        QVERIFY(answerer->seen.empty());
    }

    void RunEndsWhenTheMainFormCloses() {
        Application->CreateForm(form);
        QCOMPARE(Application->MainForm(), form);
        // Queued now but run only when Run starts handling events. The form is never shown by this
        // test, so the visibility check also proves that Run shows the main form.
        QTimer::singleShot(0, [this] {
            QVERIFY(form->Window()->isVisible());
            form->Window()->close();
        });
        Application->Run();
        QVERIFY(Application->Terminated());
        // Left as it was, the pointer would make cleanup delete the form a second time.
        form = nullptr; // Run freed it
        QCOMPARE(Application->ComponentCount(), 0);
        Application->Initialize(); // a fresh start for the tests that follow
    }

    void ShowMessageShowsAPlainBox() {
        MakeForm();
        ShowMessage("Geometry error!");
        QCOMPARE(answerer->seen.size(), std::size_t{1});
        const SeenBox& box = answerer->seen[0];
        QCOMPARE(box.text, QString("Geometry error!"));
        QCOMPARE(box.title, QString::fromStdString(Application->Title()));
        // The missing icon is what tells this box from the one for exceptions, which is Critical.
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttons, QStringList{"OK"});
        answerer->seen.clear();
    }

    // Opens the dialog twice with the home and current folders set to different temporary ones, so
    // the folder it starts in shows which of them the flag chose. The first dialog is accepted and
    // the second cancelled.
    void OpenDialogStartsWhereTheFlagSays() {
        QTemporaryDir home, work;
        const ScopedHomeAndFolder restore; // made after the folders, so it acts before they go
        QVERIFY(home.isValid() && work.isValid());
        qputenv("HOME", home.path().toUtf8());
        QVERIFY(QDir::setCurrent(work.path()));
        const QString palette = QDir(work.path()).filePath("color1.pal");
        // The temporary stream closes at the end of this statement, so the file is complete on
        // disk before the dialog opens.
        std::ofstream(palette.toStdString()) << "x";

        TOpenDialog dialog(nullptr);
        dialog.SetTitle("Open Palette File");
        dialog.SetFilter("Palette files (*.pal)|*.PAL");
        dialog.SetFileName("color1.pal");

        QString folder, title;
        QStringList filters;
        // Runs inside Execute, while the dialog is still up, and copies what the checks need into
        // locals. The answerer uses an answer for one dialog only, which is why the second Execute
        // gets its own. The cast is unchecked and relies on the host opening a QFileDialog.
        answerer->onDialog = [&](QDialog& d) {
            auto& fd = static_cast<QFileDialog&>(d);
            folder = fd.directory().absolutePath();
            title = fd.windowTitle();
            filters = fd.nameFilters();
            fd.selectFile(palette);
            d.accept(); // through QDialog, where accept is public
        };
        ForceCurrentDirectory = true;
        QVERIFY(dialog.Execute());
        QCOMPARE(folder, QDir(work.path()).absolutePath());
        QCOMPARE(title, QString("Open Palette File"));
        QCOMPARE(filters, QStringList{"Palette files (*.pal) (*.PAL)"});
        QCOMPARE(QString::fromStdString(dialog.FileName()), palette);

        answerer->onDialog = [&](QDialog& d) {
            folder = static_cast<QFileDialog&>(d).directory().absolutePath();
            d.reject();
        };
        ForceCurrentDirectory = false;
        dialog.SetFileName("color1.pal"); // a name with a folder would choose the folder itself
        QVERIFY(!dialog.Execute());
        QCOMPARE(folder, QDir(home.path()).absolutePath());
        QCOMPARE(dialog.FileName(), "color1.pal"); // cancelled: unchanged
        // The answerer records a dialog before it calls onDialog, so the accepted and the
        // cancelled dialog both count.
        QCOMPARE(answerer->seen.size(), std::size_t{2});
        answerer->seen.clear();
    }

    // The input alternates descriptions and patterns, split by "|". In Qt's form the patterns
    // follow the description in brackets, with spaces for semicolons, and ";;" parts the filters.
    // Brackets already in a description stay, so "Palette files (*.pal)|*.PAL" ends with two
    // groups.
    void FiltersInQtForm_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one") << "Palette files (*.pal)|*.PAL"
                             << "Palette files (*.pal) (*.PAL)";
        QTest::newRow("two, several patterns") << "Pictures|*.bmp;*.dib|All files|*.*"
                                               << "Pictures (*.bmp *.dib);;All files (*.*)";
        QTest::newRow("dangling description") << "Lonely"
                                              << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void FiltersInQtForm() {
        QFETCH(QString, filter);
        QFETCH(QString, qt);
        QCOMPARE(QtNameFilters(filter.toStdString()), qt);
    }
};

QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
