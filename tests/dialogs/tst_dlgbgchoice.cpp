/*
 * Drives CDlgBgChoice with simulated clicks and checks what it leaves in its own fields, in the
 * settings and in the registry. A typical test builds an SWorld, gives the dialog a note's kind
 * and colour before show(), presses buttons through Drive(), then closes it and compares. Colour
 * dialogs are answered by CColorAnswers, message boxes and help requests are recorded by
 * CScriptedAnswerer, so a test runs without a user. The dialogs share the static flag s_bOpen, so
 * a test must close or destroy whatever it opened; init() resets the flag and cleanup() checks it.
 */
#include "common/StringTable.h"
#include "dialogs/DlgBgChoice.h"
#include "platform/ColorDialog.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SingleDialogChecks.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <QTimer>

namespace {

/** Settings on a private registry, without windows. */
class CTestSettings : public CSettings
{
public:
    using CSettings::CSettings;

protected:
    // Both overrides answer at once, so a settings call that would ask the user cannot stop the
    // test run.
    bool RunFirstRunDialog(SFirstRunData&) override { return false; }
    int ShowMessage(const QString&, unsigned) override { return IDOK; }
};

/** A private registry and the settings on it, with a default background in memory. */
struct SWorld
{
    SWorld(int16_t style = 1, uint32_t color = 8454143)
    {
        // A constructor cannot usefully stop a test with QVERIFY, which would only leave the
        // constructor. The outcome is kept in m_bOpen instead, and the tests verify it before they
        // touch the dialog.
        m_bOpen = m_registry.Open(m_env.RegistryPath()) && m_settings.OpenKeys();
        // The default is set in memory only. The registry stays without "Style" and "Color", so
        // Stored() turning true proves that the dialog wrote them.
        m_settings.m_nStyle = style;
        m_settings.m_crColor = color;
    }
    /** True when the value exists in the root key. */
    bool Stored(const QString& name) const
    {
        int type = 0;
        QByteArray data;
        return m_registry.QueryValue(RegKeys::Root, name, 64, &type, &data);
    }
    // Members are built in this order and destroyed in reverse: the environment supplies the
    // registry path, and the settings hold on to the registry, so neither may move below its user.
    CTestEnv m_env;
    CRegistry m_registry;
    CTestSettings m_settings{m_registry};
    bool m_bOpen = false;
};

/** Answers the colour dialog from a queue (an empty queue cancels) and records its calls. */
class CColorAnswers
{
public:
    CColorAnswers()
    {
        // The lambda captures this, so the object must stay where it is while installed; the
        // destructor takes the answerer out again before the queue goes away.
        Platform::SetColorDialogAnswerer([this](uint32_t initial, uint32_t* chosen) {
            // Recorded before the queue is looked at, so cancelled calls leave their starting
            // colour in the list too.
            m_initial << initial;
            if (m_answers.isEmpty())
                return false;
            *chosen = m_answers.dequeue();
            return true;
        });
    }
    // An empty answerer brings back the real colour dialog, which realColourDialog() relies on.
    ~CColorAnswers() { Platform::SetColorDialogAnswerer({}); }
    QQueue<uint32_t> m_answers;
    QList<uint32_t> m_initial;
};

/** The colour painted in the middle of the sample. */
uint32_t SampleColor(CDlgBgChoice& d)
{
    // Control 2500 itself stays hidden, as controls() checks, so its rectangle only tells where
    // the dialog paints the sample. The rectangle is used unconverted on the grabbed picture,
    // which needs the control to be a direct child and one picture pixel per widget unit.
    const QRect sample = d.findChild<QWidget*>(QStringLiteral("2500"))->geometry();
    const QColor c = d.grab().toImage().pixelColor(sample.center());
    // Packs the pixel as 0xBBGGRR, red in the low byte, to compare with the settings' colours. RGB
    // 255, 255, 128 gives 255 + 255 * 256 + 128 * 65536 = 8454143, which is kYellow.
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

/**
 * Drives the dialog as the user would: "none" and "color" click a radio button,
 * "select=<colour>" picks a colour (hex, 0xBBGGRR), "select-cancelled" opens and cancels
 * the colour dialog, "get" and "use" press the two default buttons.
 */
void Drive(CDlgBgChoice& d, CColorAnswers& colors, const QStringList& actions)
{
    for (const QString& action : actions) {
        if (action == "none") {
            QTest::mouseClick(Radio(d, "2000"), Qt::LeftButton);
        } else if (action == "color") {
            QTest::mouseClick(Radio(d, "2001"), Qt::LeftButton);
        } else if (action.startsWith("select=")) {
            // The answer must be queued before the click, because the colour dialog is asked while
            // the click is being handled. mid(7) drops "select=", so "select=FF0000" queues
            // 0xFF0000, which is blue.
            colors.m_answers.enqueue(action.mid(7).toUInt(nullptr, 16));
            QTest::mouseClick(Button(d, "1024"), Qt::LeftButton);
        } else if (action == "select-cancelled") {
            // Works as a cancel because the queue is empty here: each "select=" action queues one
            // answer and its click uses it up.
            QTest::mouseClick(Button(d, "1024"), Qt::LeftButton);
        } else if (action == "get") {
            QTest::mouseClick(Button(d, "1050"), Qt::LeftButton);
        } else if (action == "use") {
            QTest::mouseClick(Button(d, "1030"), Qt::LeftButton);
        } else {
            // QFAIL marks the test as failed but returns only from Drive(); the calling test runs
            // on.
            QFAIL(qPrintable("unknown action " + action));
        }
    }
}

constexpr uint32_t kYellow = 8454143; // the default default: RGB 255, 255, 128
// Colours are 0xBBGGRR, so the high byte is blue and the low byte is red, the reverse of the usual
// web notation.
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kGreen = 0x00FF00;

} // namespace

// Qt Test runs each private slot as a test, except init, cleanup and the _data slots. A test with
// a _data partner runs once per row, with init() before and cleanup() after each row.
class TestDlgBgChoice : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controls();
    void opening_data();
    void opening();
    void okResults_data();
    void okResults();
    void cancelKeepsTheNote_data();
    void cancelKeepsTheNote();
    void storedDefaultReadsBack_data();
    void storedDefaultReadsBack();
    void colourDialogStartsAtTheColour();
    void realColourDialog_data();
    void realColourDialog();
    void samplePainted_data();
    void samplePainted();
    void secondDialogRefusedWhileOneIsOpen();
    void refusedExecReturnsAtOnce();
    void destroyedWhileOpenFreesTheFlag();
};

// The flag is static and outlives a test. Without the reset, one test that failed with a dialog
// open would have the dialogs of the following tests refused.
void TestDlgBgChoice::init()
{
    CDlgBgChoice::s_bOpen = 0;
}

// Runs after the test function has returned and its local dialogs are destroyed, so a value other
// than 0 means that some path out of the dialog did not give the flag back.
void TestDlgBgChoice::cleanup()
{
    QCOMPARE(CDlgBgChoice::s_bOpen, 0);
}

// Checks the fixed texts and the state around show(): the "Get default" button is disabled after
// construction and enabled once the dialog is shown, and s_bOpen is then 1.
void TestDlgBgChoice::controls()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgBgChoice d(world.m_settings);
    QCOMPARE(d.objectName(), QString("109"));
    QCOMPARE(d.windowTitle(), QString("Background choice"));
    QCOMPARE(Radio(d, "2000")->text(), QString("&No background"));
    QCOMPARE(Radio(d, "2001")->text(), QString("Co&lor background"));
    QCOMPARE(Button(d, "1024")->text(), QString("S&election..."));
    QCOMPARE(Button(d, "1050")->text(), QString("Get default background"));
    QCOMPARE(Button(d, "1030")->text(), QString("Use as &default config"));
    QCOMPARE(Button(d, "1")->text(), QString("&OK"));
    QVERIFY(Button(d, "1")->isDefault());
    QCOMPARE(Button(d, "2")->text(), QString("&Cancel"));
    QCOMPARE(Button(d, "1057")->text(), QString("&Help"));
    QVERIFY(!Button(d, "1050")->isEnabled());

    d.show();
    QVERIFY(Button(d, "1050")->isEnabled());
    QVERIFY(!d.findChild<QWidget*>(QStringLiteral("2500"))->isVisible());
    QCOMPARE(CDlgBgChoice::s_bOpen, 1);
    // Help must reach the answerer with context 24 and leave the dialog open.
    QTest::mouseClick(Button(d, "1057"), Qt::LeftButton);
    QCOMPARE(answerer.m_helpContexts, QList<int>{24});
    QVERIFY(d.isVisible());
    d.reject();
}

// Kinds as the rows use them: 0 is no background, 1 a colour background, 100 follows the default;
// 5 and 7 are unknown kinds. A following note ignores its own colour and shows the default's.
void TestDlgBgChoice::opening_data()
{
    QTest::addColumn<int>("noteKind");
    QTest::addColumn<uint>("noteColor");
    QTest::addColumn<int>("defaultKind");
    QTest::addColumn<uint>("defaultColor");
    QTest::addColumn<QString>("checked"); // "none", "color" or "neither"
    QTest::addColumn<uint>("shownColor");
    QTest::addColumn<int>("defaultLoaded");

    QTest::newRow("own colour") << 1 << kBlue << 1 << kYellow << "color" << kBlue << 0;
    // The colour survives although no background is selected, so switching to a colour background
    // later starts from red and not from the default.
    QTest::newRow("no background keeps its colour")
        << 0 << kRed << 1 << kYellow << "none" << kRed << 0;
    QTest::newRow("follows the default") << 100 << kRed << 1 << kYellow << "color" << kYellow << 1;
    QTest::newRow("follows a default without background")
        << 100 << kRed << 0 << kGreen << "none" << kGreen << 1;
    // An unknown kind in the note still shows the note's own colour; only the radio buttons stay
    // empty.
    QTest::newRow("unknown kind checks neither")
        << 7 << kBlue << 1 << kYellow << "neither" << kBlue << 0;
    // Kind 100 is resolved first, and the unknown kind 5 then comes from the default: green is
    // shown, neither button is checked, yet the default counts as loaded.
    QTest::newRow("follows a default of unknown kind")
        << 100 << kBlue << 5 << kGreen << "neither" << kGreen << 1;
}

void TestDlgBgChoice::opening()
{
    QFETCH(int, noteKind);
    QFETCH(uint, noteColor);
    QFETCH(int, defaultKind);
    QFETCH(uint, defaultColor);
    QFETCH(QString, checked);
    QFETCH(uint, shownColor);
    QFETCH(int, defaultLoaded);

    SWorld world(int16_t(defaultKind), defaultColor);
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgBgChoice d(world.m_settings);
    // The note's values go in before show(), since they decide what the dialog displays when it
    // opens.
    d.m_nBgKind = int16_t(noteKind);
    d.m_crBg = noteColor;
    d.show();

    QCOMPARE(Radio(d, "2000")->isChecked(), checked == "none");
    QCOMPARE(Radio(d, "2001")->isChecked(), checked == "color");
    QCOMPARE(d.m_crColor, shownColor);
    // m_crColor is the colour the dialog holds, SampleColor() the one really painted; comparing
    // both catches a sample that is not drawn from the field.
    QCOMPARE(SampleColor(d), shownColor);
    QCOMPARE(d.m_bDefaultLoaded, defaultLoaded);
    d.reject();
}

// Each row gives the note, the default, the actions before OK, and then the note and default
// expected afterwards. defaultStored tells whether "Style" and "Color" must have reached the
// registry.
void TestDlgBgChoice::okResults_data()
{
    QTest::addColumn<int>("noteKind");
    QTest::addColumn<uint>("noteColor");
    QTest::addColumn<int>("defaultKind");
    QTest::addColumn<uint>("defaultColor");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("newKind");
    QTest::addColumn<uint>("newColor");
    QTest::addColumn<bool>("defaultStored");
    QTest::addColumn<int>("newDefaultKind");
    QTest::addColumn<uint>("newDefaultColor");

    const QStringList nothing;
    // The kind stays 100, but the note's colour is brought up to date: red goes in and the
    // default's yellow comes out.
    QTest::newRow("follows the default: OK unchanged keeps following")
        << 100 << kRed << 1 << kYellow << nothing << 100 << kYellow << false << 1 << kYellow;
    // This row and the next start from the same values and differ only in pressing "Get default".
    // The results are 1 and 100, so following cannot be decided by comparing colours.
    QTest::newRow("own colour equal to the default stays own")
        << 1 << kYellow << 1 << kYellow << nothing << 1 << kYellow << false << 1 << kYellow;
    QTest::newRow("own colour equal to the default, Get default: follows")
        << 1 << kYellow << 1 << kYellow << QStringList{"get"} << 100 << kYellow << false << 1
        << kYellow;
    QTest::newRow("Get default on another colour: follows")
        << 1 << kBlue << 1 << kYellow << QStringList{"get"} << 100 << kYellow << false << 1
        << kYellow;
    // The later action wins: choosing a colour after "Get default" ends the following, and the
    // kind comes from the checked radio button again.
    QTest::newRow("Get default, then another colour: own")
        << 1 << kBlue << 1 << kYellow << QStringList{"get", "select=00FF00"} << 1 << kGreen << false
        << 1 << kYellow;
    // Clicking a radio button also ends the following, while the colour loaded from the default
    // remains: kind 0 with yellow, not blue.
    QTest::newRow("Get default, then no background: own kind 0")
        << 1 << kBlue << 1 << kYellow << QStringList{"get", "none"} << 0 << kYellow << false << 1
        << kYellow;
    QTest::newRow("Get default of no background checks it")
        << 1 << kBlue << 0 << kGreen << QStringList{"get"} << 100 << kGreen << false << 0 << kGreen;
    // Kind 5 matches no radio button, so the "color" button checked for the note stays checked.
    // The result is an own kind 1 with the default's green, not 100.
    QTest::newRow("Get default of unknown kind leaves the buttons: own")
        << 1 << kBlue << 5 << kGreen << QStringList{"get"} << 1 << kGreen << false << 5 << kGreen;
    // Storing the note's background as the default makes the note follow it, so the kind becomes
    // 100 although the colour has not changed.
    QTest::newRow("Use as default: follows the new default")
        << 1 << kBlue << 1 << kYellow << QStringList{"use"} << 100 << kBlue << true << 1 << kBlue;
    QTest::newRow("Use as default without background")
        << 0 << kRed << 1 << kYellow << QStringList{"use"} << 100 << kRed << true << 0 << kRed;
    // The default was stored as blue before red was chosen, so the note becomes an own red and the
    // default stays blue.
    QTest::newRow("Use as default, then another colour: own, default stays")
        << 1 << kBlue << 1 << kYellow << QStringList{"use", "select=0000FF"} << 1 << kRed << true
        << 1 << kBlue;
    QTest::newRow("follows the default, another colour: own")
        << 100 << kRed << 1 << kYellow << QStringList{"select=FF0000"} << 1 << kBlue << false << 1
        << kYellow;
    QTest::newRow("follows the default, no background: own kind 0")
        << 100 << kRed << 1 << kYellow << QStringList{"none"} << 0 << kYellow << false << 1
        << kYellow;
    QTest::newRow("colour chosen with No background checked: kind 0 with that colour")
        << 0 << kRed << 1 << kYellow << QStringList{"select=00FF00"} << 0 << kGreen << false << 1
        << kYellow;
    QTest::newRow("no background to colour background keeps the colour")
        << 0 << kRed << 1 << kYellow << QStringList{"color"} << 1 << kRed << false << 1 << kYellow;
    QTest::newRow("colour dialog cancelled keeps the colour")
        << 1 << kBlue << 1 << kYellow << QStringList{"select-cancelled"} << 1 << kBlue << false << 1
        << kYellow;
    // With neither button checked, OK falls back to kind 1; an unknown 7 does not survive OK.
    QTest::newRow("unknown kind, OK: colour background")
        << 7 << kBlue << 1 << kYellow << nothing << 1 << kBlue << false << 1 << kYellow;
}

// Applies one row and checks the outcome in three places: the dialog's fields, the settings in
// memory and the registry values.
void TestDlgBgChoice::okResults()
{
    QFETCH(int, noteKind);
    QFETCH(uint, noteColor);
    QFETCH(int, defaultKind);
    QFETCH(uint, defaultColor);
    QFETCH(QStringList, actions);
    QFETCH(int, newKind);
    QFETCH(uint, newColor);
    QFETCH(bool, defaultStored);
    QFETCH(int, newDefaultKind);
    QFETCH(uint, newDefaultColor);

    SWorld world(int16_t(defaultKind), defaultColor);
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CColorAnswers colors;
    CDlgBgChoice d(world.m_settings);
    d.m_nBgKind = int16_t(noteKind);
    d.m_crBg = noteColor;
    d.show();
    Drive(d, colors, actions);
    // Connected after the actions and just before OK, so the count covers this click alone.
    QSignalSpy accepted(&d, &QDialog::accepted);
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);

    QCOMPARE(accepted.count(), 1);
    QVERIFY(!d.isVisible());
    QCOMPARE(int(d.m_nBgKind), newKind);
    QCOMPARE(d.m_crBg, newColor);
    QCOMPARE(d.m_bDefaultStored, defaultStored ? 1 : 0);
    QCOMPARE(int(world.m_settings.m_nStyle), newDefaultKind);
    QCOMPARE(world.m_settings.m_crColor, newDefaultColor);
    QCOMPARE(world.Stored("Style"), defaultStored);
    QCOMPARE(world.Stored("Color"), defaultStored);
    if (defaultStored) {
        // Starts at 99, a value no row expects, so a query that succeeded without writing a result
        // would be noticed.
        uint32_t style = 99;
        QVERIFY(world.m_registry.QueryDword(RegKeys::Root, "Style", &style));
        QCOMPARE(int(style), newDefaultKind);
        int type = 0;
        QByteArray data;
        QVERIFY(world.m_registry.QueryValue(RegKeys::Root, "Color", 64, &type, &data));
        QCOMPARE(type, int(REG_SZ));
        // The colour is stored as decimal text with its closing zero byte: blue is "16711680" plus
        // one zero, nine bytes. The style, in contrast, is read as a number.
        QCOMPARE(data, QByteArray::number(newDefaultColor) + '\0');
    }
    QVERIFY(answerer.m_boxes.isEmpty());
    QCOMPARE(CDlgBgChoice::s_bOpen, 0);
}

// Cancel drops changes to the note, whereas "Use as default" takes effect at once and is not
// undone by a later Cancel.
void TestDlgBgChoice::cancelKeepsTheNote_data()
{
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<bool>("defaultStored");

    QTest::newRow("Cancel at once") << QStringList{} << false << false;
    QTest::newRow("colour and kind changed, then Cancel")
        << QStringList{"select=00FF00", "none"} << false << false;
    QTest::newRow("Get default, then Escape") << QStringList{"get"} << true << false;
    QTest::newRow("Use as default, then Cancel: the default stays stored")
        << QStringList{"select=00FF00", "use"} << false << true;
}

// The note starts as kind 1 and blue in each row and must end that way, whatever was clicked
// before Cancel or Escape.
void TestDlgBgChoice::cancelKeepsTheNote()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, byEscape);
    QFETCH(bool, defaultStored);

    SWorld world(1, kYellow);
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CColorAnswers colors;
    CDlgBgChoice d(world.m_settings);
    d.m_nBgKind = 1;
    d.m_crBg = kBlue;
    d.show();
    Drive(d, colors, actions);
    QSignalSpy rejected(&d, &QDialog::rejected);
    if (byEscape)
        QTest::keyClick(&d, Qt::Key_Escape);
    else
        QTest::mouseClick(Button(d, "2"), Qt::LeftButton);

    QCOMPARE(rejected.count(), 1);
    QCOMPARE(int(d.m_nBgKind), 1);
    QCOMPARE(d.m_crBg, kBlue);
    QCOMPARE(d.m_bDefaultStored, defaultStored ? 1 : 0);
    QCOMPARE(world.Stored("Style"), defaultStored);
    QCOMPARE(world.Stored("Color"), defaultStored);
    // Green is expected because the only row that stores a default chooses 00FF00 first; in the
    // other rows yellow stays in memory.
    QCOMPARE(world.m_settings.m_crColor, defaultStored ? kGreen : kYellow);
    QCOMPARE(CDlgBgChoice::s_bOpen, 0);
}

// The rows cover the largest and smallest plain colour and a value with the top bit set.
void TestDlgBgChoice::storedDefaultReadsBack_data()
{
    QTest::addColumn<QString>("kind"); // radio to check before storing
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("white") << "color" << 16777215u << "16777215";
    QTest::newRow("black without background") << "none" << 0u << "0";
    // The text is the 32-bit value read as signed: 0x80FFFFFF is 2164260863, and minus 4294967296
    // that gives -2130706433. Reading it back must restore the same bits.
    QTest::newRow("high bit written in signed decimal") << "color" << 0x80FFFFFFu << "-2130706433";
}

// Stores a default through the dialog, checks its text, then loads it with a second settings
// object that shares nothing with the first but the registry.
void TestDlgBgChoice::storedDefaultReadsBack()
{
    QFETCH(QString, kind);
    QFETCH(uint, color);
    QFETCH(QString, text);

    SWorld world(1, kYellow);
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgBgChoice d(world.m_settings);
    d.m_nBgKind = kind == "none" ? 0 : 1;
    d.m_crBg = color;
    d.show();
    QTest::mouseClick(Button(d, "1030"), Qt::LeftButton);
    d.accept();

    QString stored;
    QVERIFY(world.m_registry.QueryString(RegKeys::Root, "Color", 64, &stored));
    QCOMPARE(stored, text);
    // The next start loads the default just stored.
    CTestSettings next(world.m_registry);
    next.LoadBackgroundDefaults();
    QCOMPARE(int(next.m_nStyle), kind == "none" ? 0 : 1);
    QCOMPARE(next.m_crColor, color);
}

void TestDlgBgChoice::colourDialogStartsAtTheColour()
{
    SWorld world(1, kYellow);
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CColorAnswers colors;
    CDlgBgChoice d(world.m_settings);
    d.m_nBgKind = 100;
    d.m_crBg = kRed;
    d.show();
    // The note's red is not seen because kind 100 shows the default. The four actions open the
    // colour dialog three times, as "get" only reloads yellow.
    Drive(d, colors, {"select=00FF00", "select-cancelled", "get", "select-cancelled"});
    // The colour shown each time: the default's, the one chosen, the default's again.
    QCOMPARE(colors.m_initial, (QList<uint32_t>{kYellow, kGreen, kYellow}));
    // Choosing a colour never touches the radio buttons.
    QVERIFY(Radio(d, "2001")->isChecked());
    d.reject();
}

void TestDlgBgChoice::realColourDialog_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<uint>("result");
    // Red in the low byte of a colour reference: a swapped conversion shows up here.
    QTest::newRow("confirmed") << true << 0x204080u;
    // Cancelling must leave the note's pure red, although another colour was already selected in
    // the colour dialog.
    QTest::newRow("cancelled") << false << 0x0000FFu;
}

// Uses Qt's own colour dialog to check the conversion both ways: 0x0000FF must arrive as
// QColor(255, 0, 0), and QColor(0x80, 0x40, 0x20) must come back as 0x204080.
void TestDlgBgChoice::realColourDialog()
{
    QFETCH(bool, confirm);
    QFETCH(uint, result);

    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    Platform::SetColorDialogAnswerer({}); // the real colour dialog, answered below
    CDlgBgChoice d(world.m_settings);
    d.m_nBgKind = 1;
    d.m_crBg = 0x0000FF; // pure red
    d.show();
    QColor initial;
    bool seen = false;
    // Must be scheduled before the click, which does not return until the colour dialog closes.
    // The timer fires inside that dialog's own event loop and answers it there.
    QTimer::singleShot(0, &d, [&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        // Without a colour dialog, seen stays false and the QVERIFY after the click reports it.
        if (!dialog)
            return;
        seen = true;
        // Read before the new colour is set; afterwards the starting colour would be gone.
        initial = dialog->currentColor();
        dialog->setCurrentColor(QColor(0x80, 0x40, 0x20));
        if (confirm)
            dialog->accept();
        else
            dialog->reject();
    });
    QTest::mouseClick(Button(d, "1024"), Qt::LeftButton);
    QVERIFY(seen);
    QCOMPARE(initial, QColor(255, 0, 0));
    QCOMPARE(d.m_crColor, result);
    d.reject();
}

// The sample is painted in the dialog's current colour whichever radio button is checked, and must
// follow a chosen colour or a loaded default at once.
void TestDlgBgChoice::samplePainted_data()
{
    QTest::addColumn<int>("noteKind");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<uint>("painted");
    QTest::newRow("own colour") << 1 << QStringList{} << kBlue;
    QTest::newRow("even with No background checked") << 0 << QStringList{} << kBlue;
    QTest::newRow("colour chosen") << 0 << QStringList{"select=00FF00"} << kGreen;
    QTest::newRow("default loaded") << 1 << QStringList{"get"} << kYellow;
    QTest::newRow("following the default") << 100 << QStringList{} << kYellow;
}

void TestDlgBgChoice::samplePainted()
{
    QFETCH(int, noteKind);
    QFETCH(QStringList, actions);
    QFETCH(uint, painted);

    SWorld world(1, kYellow);
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CColorAnswers colors;
    CDlgBgChoice d(world.m_settings);
    d.m_nBgKind = int16_t(noteKind);
    d.m_crBg = kBlue;
    d.show();
    Drive(d, colors, actions);
    QCOMPARE(SampleColor(d), painted);
    d.reject();
}

// Checks that a refused dialog tells the user, closes itself and leaves both its note and the
// first dialog alone.
void TestDlgBgChoice::secondDialogRefusedWhileOneIsOpen()
{
    SWorld world(1, kYellow);
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgBgChoice first(world.m_settings);
    first.m_nBgKind = 1;
    first.m_crBg = kBlue;
    first.show();

    {
        CDlgBgChoice second(world.m_settings);
        second.m_nBgKind = 0;
        second.m_crBg = kRed;
        // Has to listen before show(), because the refusal and its rejected signal come during
        // that call.
        QSignalSpy rejected(&second, &QDialog::rejected);
        second.show();
        QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
        QVERIFY(answerer.m_boxes[0].nFlags & MB_SYSTEMMODAL);
        QCOMPARE(second.m_bRefused, 1);
        QVERIFY(!second.isVisible());
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(int(second.m_nBgKind), 0);
        QCOMPARE(second.m_crBg, kRed);
        // Rejecting the refused dialog again must not release the flag, which belongs to the first
        // dialog.
        second.reject();
        QCOMPARE(CDlgBgChoice::s_bOpen, 1);
    }
    // Checked once more after the block, since the destructor of the refused dialog has now run as
    // well and must not release the flag either.
    QCOMPARE(CDlgBgChoice::s_bOpen, 1);
    QVERIFY(first.isVisible());
    QTest::mouseClick(Button(first, "1"), Qt::LeftButton);
    QCOMPARE(first.result(), int(QDialog::Accepted));
    QCOMPARE(CDlgBgChoice::s_bOpen, 0);

    CDlgBgChoice third(world.m_settings);
    third.show();
    QVERIFY(third.isVisible());
    // Still the single message from the second dialog: the third one opened without a refusal.
    QCOMPARE(answerer.m_boxes.size(), 1);
    third.reject();
}

// A dialog refused while it is being shown must not leave exec() waiting in its event loop.
void TestDlgBgChoice::refusedExecReturnsAtOnce()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgBgChoice first(world.m_settings);
    first.show();

    CDlgBgChoice second(world.m_settings);
    bool rescued = false;
    // Safety net: if exec() did hang, the loop is ended after 5 seconds and rescued turns the hang
    // into a failure. Tied to second, the timer dies with it.
    QTimer::singleShot(5000, &second, [&] {
        rescued = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    QVERIFY(!rescued);
    QCOMPARE(second.m_bRefused, 1);
    QCOMPARE(CDlgBgChoice::s_bOpen, 1);
    first.reject();

    // A dialog run modally gives its result from its own loop.
    CDlgBgChoice modal(world.m_settings);
    modal.m_nBgKind = 1;
    modal.m_crBg = kBlue;
    // Scheduled before exec(), which blocks; the clicks are delivered from within the modal loop
    // and end it.
    QTimer::singleShot(0, &modal, [&] {
        QTest::mouseClick(Radio(modal, "2000"), Qt::LeftButton);
        QTest::mouseClick(Button(modal, "1"), Qt::LeftButton);
    });
    QCOMPARE(modal.exec(), int(QDialog::Accepted));
    QCOMPARE(int(modal.m_nBgKind), 0);
    QCOMPARE(CDlgBgChoice::s_bOpen, 0);
}

// The shared check gets a factory and not a finished dialog, so it can decide itself when the
// dialog is created and destroyed.
void TestDlgBgChoice::destroyedWhileOpenFreesTheFlag()
{
    SWorld world;
    QVERIFY(world.m_bOpen);
    CheckDestroyedWhileOpenFreesTheFlag<CDlgBgChoice>(
        [&] { return std::make_unique<CDlgBgChoice>(world.m_settings); });
}

QTEST_MAIN(TestDlgBgChoice)
#include "tst_dlgbgchoice.moc"
