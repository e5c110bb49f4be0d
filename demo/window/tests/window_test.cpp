// The demo window on the offscreen platform: its layout, the start-up palette, presses by mouse
// and by Alt+T shown pixel for pixel, the error box for a faulting handler, a clean end, and
// the program itself run as a child with a broken description.
#include "press/press.h"
#include "press/random.h"
#include "window/form1.h"
#include "fpu/fpu.h"
#include "framework/core/dialogs.h"
#include "framework/core/gdi.h"
#include "framework/widgets/application.h"
#include "framework/widgets/peers.h"
#include "framework/widgets/tests/modal_answerer.h"
#include "raster/row_bitmap.h"

#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include <cfenv>
#include <memory>

namespace {

// Pixel (x, y) of the picture, y counted from the top, as bitmap 0 shows it through PalData.
QRgb Shown(const TXImage3& xmg, int x, int y) {
    // The row table starts with the bottom row, so the top line of the picture, y = 0, is its last
    // entry, PressSide - 1.
    const std::uint8_t index = xmg.Rows[0][PressSide - 1 - y][x];
    // Each palette entry takes four bytes: red, green, blue and a spare one. Index 2 therefore
    // starts at byte 8.
    const std::uint8_t* entry = &xmg.PalData[4 * index];
    return qRgb(entry[0], entry[1], entry[2]);
}

// Runs one of the program's test copies to its end: true when it ended by itself.
bool RunToEnd(QProcess& program, const char* path) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Options already set for the leak checker are kept: the suppression file is appended after a
    // colon, the separator the sanitizers use.
    QString lsan = env.value("LSAN_OPTIONS");
    if (!lsan.isEmpty()) lsan += ':';
    env.insert("LSAN_OPTIONS", lsan + "suppressions=" OVANTRA_LSAN_SUPPRESSIONS);
    program.setProcessEnvironment(env);
    program.start(path, {});
    // The wait is limited to 30 seconds, so a child that hangs makes the calling test fail instead
    // of blocking the run.
    if (program.waitForFinished(30000)) return true;
    program.kill();
    // Waiting again after the kill collects the child, so the QProcess is not destroyed while its
    // process still runs.
    program.waitForFinished();
    return false;
}

// The next n presses computed on a plain bitmap, leaving the generator where it was: the
// picture of the last one and the generator state after it.
struct Presses {
    RowBitmap picture{PressSide, PressSide};
    std::uint64_t stateAfter = 0;
};
// Has to be called right before the real presses: it reads the current generator state, runs the
// same RunPress on its own bitmap and puts the state back, so the window then draws the same
// numbers.
Presses PressesAhead(int n) {
    const std::uint64_t state = RandomState();
    Presses p;
    // QFAIL returns from the lambda only; it marks the test as failed while the loop carries on.
    for (int i = 0; i < n; ++i) RunPress(p.picture.Rows(), [] { QFAIL("geometry error"); });
    p.stateAfter = RandomState();
    SetRandomState(state);
    return p;
}

} // namespace

// The slots run in the order they are declared and share one form and one random generator. The
// palette check must come before any press, the first-press check right at the first click, and
// the closing test after everything that uses Form1. The last two slots need only child processes.
class WindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ModalAnswerer> answerer;
    // Taken before the form exists; the closing test compares against these two counts to find
    // palettes or fonts that were not released.
    int palettesBefore = 0;
    int fontsBefore = 0;

    QWidget* Window() const { return Form1->Window(); }
    QPushButton* Button() const { return qobject_cast<QPushButton*>(PeerWidget(Form1->Button1)); }

    // The whole picture area of the grabbed window against bitmap 0 through the palette.
    void ExpectWindowShowsBitmap0() {
        // RGB32 makes the pixels opaque 0xFFRRGGBB values, the form qRgb gives in Shown, so the
        // two can be compared directly. The offset of 8 below is the position of xmg in the
        // window.
        const QImage shot = Window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shot.size(), QSize(417, 453));
        for (int y = 0; y < PressSide; ++y)
            for (int x = 0; x < PressSide; ++x)
                if (shot.pixel(8 + x, 8 + y) != Shown(*Form1->xmg, x, y))
                    QFAIL(
                        qPrintable(QString("window pixel (%1, %2) differs").arg(8 + x).arg(8 + y)));
    }

    // Both sides count rows as the row table does, so y is not flipped here as it is in Shown.
    void ExpectBitmap0Is(const RowBitmap& expected) {
        for (int y = 0; y < PressSide; ++y)
            for (int x = 0; x < PressSide; ++x)
                if (Form1->xmg->Rows[0][y][x] != expected.At(x, y))
                    QFAIL(qPrintable(QString("bitmap pixel (%1, %2) differs").arg(x).arg(y)));
    }

private slots:
    void initTestCase() {
        palettesBefore = LivePaletteCount();
        fontsBefore = LiveFontCount();
        answerer = std::make_unique<ModalAnswerer>();
        // The start-up palette is drawn from the generator, so resetting it before CreateForm
        // makes the colours and all later presses the same in every run.
        ResetRandom();
        Application->Initialize();
        Application->CreateForm(Form1);
        QVERIFY(Form1);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowActive(Window()));
    }

    // Runs after each test slot, so a message box nobody expected fails that slot. A test that
    // expects a box must clear the list itself.
    void cleanup() { QVERIFY(answerer->seen.empty()); }

    void FormCreateSetsUpPaletteAndBitmaps() {
        TXImage3& xmg = *Form1->xmg;
        QCOMPARE(xmg.Left(), 8);
        QCOMPARE(xmg.Top(), 8);
        QCOMPARE(xmg.Width(), 400);
        QCOMPARE(xmg.Height(), 400);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(xmg.Bmp[i]->Width(), 400);
            QCOMPARE(xmg.Bmp[i]->Height(), 400);
        }
        // The third bitmap is left at its empty initial size; only the first two are given the
        // picture's size.
        QCOMPARE(xmg.Bmp[2]->Width(), 0);
        // Entry 0 stays black and takes no random numbers. The other 255 entries take three each,
        // which gives the 765 draws counted below.
        const std::uint8_t expected[][4] = {
            {0, 0, 0, 0}, {101, 156, 250, 0}, {184, 56, 163, 0}, {108, 158, 134, 0}};
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 4; ++c) QCOMPARE(xmg.PalData[4 * i + c], expected[i][c]);
        QCOMPARE(xmg.PalData[4 * 255 + 0], 252);
        QCOMPARE(xmg.PalData[4 * 255 + 1], 41);
        QCOMPARE(xmg.PalData[4 * 255 + 2], 71);
        QVERIFY(ForceCurrentDirectory);

        // Exactly the 765 palette draws have been made.
        const std::uint64_t state = RandomState();
        // Replaying the draws from the start also leaves the generator where it was when the
        // comparison holds, so the presses in later slots are not shifted.
        ResetRandom();
        for (int i = 0; i < 765; ++i) LongRandom();
        QCOMPARE(RandomState(), state);
    }

    void WindowIsFixedCentredAndLaidOut() {
        QWidget* w = Window();
        QCOMPARE(w->windowTitle(), QString("Ovantra"));
        QCOMPARE(w->size(), QSize(417, 453));
        QCOMPARE(w->minimumSize(), QSize(417, 453));
        QCOMPARE(w->maximumSize(), QSize(417, 453));
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);

        const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
        // Integer division drops the odd half pixel: on a desktop 800 wide, (800 - 417) / 2 gives
        // 191.
        const QPoint centred(desktop.x() + (desktop.width() - 417) / 2,
                             desktop.y() + (desktop.height() - 453) / 2);
        QCOMPARE(w->frameGeometry().topLeft(), centred);
        QCOMPARE(QPoint(Form1->Left(), Form1->Top()), centred);

        QCOMPARE(PeerWidget(Form1->xmg)->geometry(), QRect(8, 8, 400, 400));
        QCOMPARE(Button()->geometry(), QRect(170, 416, 75, 25));
        QCOMPARE(Button()->text(), QString("&Test"));
        QVERIFY(Button()->hasFocus());
    }

    void FirstPictureIsBitmap0() { ExpectWindowShowsBitmap0(); }

    void MouseClickRunsAPress() {
        // The expected picture has to be computed before the click, since the click moves the
        // generator on.
        const Presses next = PressesAhead(1);
        QTest::mouseClick(Button(), Qt::LeftButton);
        QCOMPARE(RandomState(), next.stateAfter);
        ExpectBitmap0Is(next.picture);
        ExpectWindowShowsBitmap0();
        // The first press, as every start draws it: its first ellipse is covered entirely.
        for (int y = 0; y < PressSide; ++y)
            for (int x = 0; x < PressSide; ++x) {
                // True only for the first press after the reset and the palette draws. A press or
                // an extra draw in an earlier slot would change the picture and break this check.
                const std::uint8_t index = Form1->xmg->Rows[0][y][x];
                QVERIFY(index != 51 && index != 204);
            }
    }

    void AltTRunsTheNextPress() {
        const Presses next = PressesAhead(1);
        // The key goes to the window, not to the button; Qt finds the button through the ampersand
        // in its caption.
        QTest::keyClick(Window(), Qt::Key_T, Qt::AltModifier);
        QCOMPARE(RandomState(), next.stateAfter); // at once, as a click runs it
        ExpectBitmap0Is(next.picture);
        ExpectWindowShowsBitmap0();
    }

    // Presses that come faster than the window repaints, with no event handled in between:
    // each one runs a press of its own, in order.
    void QuickAltTPressesEachRunAPress() {
        const int count = 20;
        const Presses ahead = PressesAhead(count);
        for (int i = 0; i < count; ++i) QTest::keyClick(Window(), Qt::Key_T, Qt::AltModifier);
        // A press that was merged with another or put off would leave the generator short of the
        // state after 20 presses.
        QCOMPARE(RandomState(), ahead.stateAfter);
        ExpectBitmap0Is(ahead.picture);
        ExpectWindowShowsBitmap0();
    }

    void FaultInAHandlerIsShownAndTheWindowGoesOn() {
        const QImage before = Window()->grab().toImage();
        // The real handler is kept so that it can be put back once the faulting one has been
        // tried.
        const TNotifyEvent press = Form1->Button1->OnClick;
        Form1->Button1->OnClick = [](TObject*) {
            RaiseFpuFaults(FpuDivideByZero);
            RaiseFpuFault();
        };
        QTest::mouseClick(Button(), Qt::LeftButton);
        // The box has already been shown and answered when mouseClick returns, so it can be
        // checked without waiting.
        QCOMPARE(answerer->seen.size(), std::size_t{1});
        const SeenBox box = answerer->seen[0];
        // Without this, cleanup would report the expected box as a stray one.
        answerer->seen.clear();
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, QString::fromStdString(Application->Title()));
        QCOMPARE(box.text, QString("Floating point division by zero."));
        QCOMPARE(box.buttons, QStringList{"OK"});
        // A fault still pending here could surface in the next press, which did nothing wrong.
        QVERIFY(!FpuFaultPending());
        QCOMPARE(Window()->grab().toImage(), before);

        Form1->Button1->OnClick = press;
        const Presses next = PressesAhead(1);
        // The box took the activation away, and the Alt+T shortcut works only in an active window.
        Window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Window()));
        QTest::keyClick(Window(), Qt::Key_T, Qt::AltModifier);
        QCOMPARE(RandomState(), next.stateAfter);
        ExpectBitmap0Is(next.picture);
        ExpectWindowShowsBitmap0();
    }

    void ClosingTheWindowEndsRunWhichFreesTheFormWithoutLeaks() {
        // Shows that the form really holds palettes; otherwise the equal counts at the end would
        // prove nothing.
        QVERIFY(LivePaletteCount() > palettesBefore);
        // Queued before Run, because Run returns only after the window has closed; the timer fires
        // once the event loop is going.
        QTimer::singleShot(0, [this] { Window()->close(); });
        Application->Run();
        QVERIFY(Application->Terminated());
        // Run has freed the form, so the global pointer must not be used any more.
        Form1 = nullptr;
        QCOMPARE(Application->ComponentCount(), 0);
        QCOMPARE(LivePaletteCount(), palettesBefore);
        QCOMPARE(LiveFontCount(), fontsBefore);
    }

    void ProgramRunsAndClosesWithExitCode0() {
        QProcess program;
        QVERIFY(RunToEnd(program, OVANTRA_ANSWERING));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // The child prints a line for each message box, so empty output means that none appeared.
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }

    void BrokenDescriptionIsShownAndTheProgramExits0() {
        QProcess program;
        QVERIFY(RunToEnd(program, OVANTRA_BROKEN_FORM));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        // main returns 0 after a caught Exception too, so only this line shows that the
        // description was refused. The icon is printed as a number, hence the cast.
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()),
                 QString("box: ovantra_broken_form | TFORM1, line 31: unknown property Captoin "
                         "of Button1 (TButton). | icon %1\n")
                     .arg(int(QMessageBox::Critical)));
    }
};

// Creates the QApplication before the slots run. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
