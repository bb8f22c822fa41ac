/*
 * Drives the user parameters dialog in process through its own widgets: text is typed into the
 * edits, buttons are clicked, and the outcome is read from the dialog's fields, the user entries
 * cached in the registry and the message boxes caught by the scripted answerer. The tests build
 * their own settings world, seed cached users as NAME=real name, set the dialog's mode and name,
 * and only then show it. The dialogs share one static flag that lets a single one be open at a
 * time, so it is checked around the test bodies as well as inside them.
 */
#include "common/StringTable.h"
#include "dialogs/DlgUserParams.h"
#include "tests/support/DialogInput.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SettingsWorld.h"
#include "tests/support/SingleDialogChecks.h"

#include <QGroupBox>
#include <QTest>

#include <memory>

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
// with init() before and cleanup() after. A new table therefore needs both names to match.
class TestDlgUserParams : public QObject
{
    Q_OBJECT
private slots:
    // The flag is static and outlives a dialog, so a row starts from 0 whatever the row before it
    // left behind.
    void init() { CDlgUserParams::s_bOpen = 0; }
    // Runs when the test body has returned and its local dialogs are destroyed, so a dialog that
    // kept the flag fails here even if the body passed.
    void cleanup() { QCOMPARE(CDlgUserParams::s_bOpen, 0); }

    void controls();
    void adding_data();
    void adding();
    void refusedFieldKeepsTheDialogOpen_data();
    void refusedFieldKeepsTheDialogOpen();
    void changing_data();
    void changing();
    void cancelWritesNothing();
    void secondDialogRefused();
    void destroyedWhileOpenFreesTheFlag();
};

namespace {

// The click is delivered before mouseClick returns, so callers can check the result or the message
// boxes on the next line.
void PressOk(QWidget& d)
{
    QTest::mouseClick(Button(d, "1"), Qt::LeftButton);
}

} // namespace

void TestDlgUserParams::controls()
{
    // Declared before the dialog, which is given its settings, so that it is destroyed after the
    // dialog.
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgUserParams d(world.m_settings);
    d.show();
    QCOMPARE(d.windowTitle(), QString("User parameters"));
    QCOMPARE(d.objectName(), QString("104"));
    QCOMPARE(Edit(d, "1007")->maxLength(), 8);
    QCOMPARE(Edit(d, "1008")->maxLength(), 50);
    QCOMPARE(d.findChild<QGroupBox*>()->title(), QString("  User info :  "));
    QCOMPARE(Button(d, "1")->text(), QString("&OK"));
    QVERIFY(Button(d, "1")->isDefault());
    QCOMPARE(Button(d, "2")->text(), QString("&Cancel"));
    // Asking for help must pass context 56 to the answerer and leave the dialog open.
    QTest::mouseClick(Button(d, "1057"), Qt::LeftButton);
    QCOMPARE(answerer.m_helpContexts, QList<int>{56});
    QVERIFY(d.isVisible());
    d.reject();
}

void TestDlgUserParams::adding_data()
{
    // "cached" is put into the registry before the dialog opens; "cache" is what must be there
    // after OK.
    QTest::addColumn<QStringList>("cached");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("realName"); // "keep" leaves the field as shown
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("cache");

    QTest::newRow("the real name left at ???") << QStringList() << "ANNE"
                                               << "keep"
                                               << "ANNE" << QStringList{"ANNE=???"};
    QTest::newRow("lower case is stored in capitals") << QStringList() << "bob"
                                                      << "Bob Stone"
                                                      << "BOB" << QStringList{"BOB=Bob Stone"};
    // An entry with an empty real name does not count as an existing user. The same name cached as
    // "BOB=Bob Stone" is refused in the table of refused fields.
    QTest::newRow("a name cached without real name may be added")
        << QStringList{"BOB="} << "BOB"
        << "Bob"
        << "BOB" << QStringList{"BOB=Bob"};
    // OK still closes the dialog as accepted, but the name comes back empty and the typed real
    // name is dropped.
    QTest::newRow("an empty name stores nothing") << QStringList() << ""
                                                  << "Nobody"
                                                  << "" << QStringList();
}

void TestDlgUserParams::adding()
{
    QFETCH(QStringList, cached);
    QFETCH(QString, name);
    QFETCH(QString, realName);
    QFETCH(QString, result);
    QFETCH(QStringList, cache);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // Splits at the first "=" only: "BOB=" gives the name "BOB" and an empty real name, and a
    // further "=" would stay in the real name.
    for (const QString& entry : cached)
        world.m_registry.SetString(RegKeys::Users, entry.section('=', 0, 0), entry.section('=', 1));
    CScriptedAnswerer answerer;
    CDlgUserParams d(world.m_settings);
    // Mode and name are members set after construction, so they must be in place before show(),
    // after which the fields are already filled.
    d.m_nAddMode = 1;
    d.show();
    QCOMPARE(Edit(d, "1008")->text(), QString("???"));
    UserType(Edit(d, "1007"), name);
    if (realName != "keep")
        UserType(Edit(d, "1008"), realName);
    PressOk(d);
    // The dialog is shown, not run with exec(), so its outcome is read from result().
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(answerer.m_boxes.isEmpty());
    QCOMPARE(d.m_strName, result);
    QCOMPARE(world.Cache(), cache);
    // USERS.INI is not touched.
    QVERIFY(!QFile::exists(world.m_settings.m_strUsersIni));
}

void TestDlgUserParams::refusedFieldKeepsTheDialogOpen_data()
{
    // "selected" is the text left selected in the field that gets the focus, and "nameAfter" is
    // what the short name field holds after the refusal.
    QTest::addColumn<int>("addMode");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("realName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("nameAfter");

    // The short name refuses commas, spaces and tabs with one message; the real name has another
    // for commas alone, since "Bob Stone" with its space is accepted.
    const QString spaces = LoadString(IDS_NO_COMMAS_SPACES);
    const QString commas = LoadString(IDS_NO_COMMAS);
    QTest::newRow("comma in the short name") << 1 << "AB,C"
                                             << "x" << spaces << "Plumtak"
                                             << "1007"
                                             << ","
                                             << "AB,C";
    QTest::newRow("space in the short name") << 1 << "A B"
                                             << "x" << spaces << "Plumtak"
                                             << "1007"
                                             << " "
                                             << "A B";
    QTest::newRow("tab in the short name") << 1 << "A\tB"
                                           << "x" << spaces << "Plumtak"
                                           << "1007"
                                           << "\t"
                                           << "A\tB";
    // A short name is also the name of a file in the shared folder; the message says why
    // these cannot be one.
    const QString slash = QStringLiteral(
        "This version doesn't accept \"/\" in that field: your name is the name of your file "
        "in the shared directory, and \"/\" would put that file into a folder.");
    const QString dots = QStringLiteral(
        "This version doesn't accept the names \".\" and \"..\" in that field: your name is "
        "the name of your file in the shared directory, and these name folders.");
    const QString backslash = QStringLiteral(
        "This version doesn't accept \"\\\" or control characters in that field: your name "
        "is the name of your file in the shared directory.");
    QTest::newRow("a slash cannot name a file") << 1 << "A/B"
                                                << "x" << slash << "Plumtak"
                                                << "1007"
                                                << "/"
                                                << "A/B";
    // The order of the checks decides, not the position: the "/" stands before the comma in
    // "A/B,C", yet the comma is reported and selected.
    QTest::newRow("a comma is told before a slash") << 1 << "A/B,C"
                                                    << "x" << spaces << "Plumtak"
                                                    << "1007"
                                                    << ","
                                                    << "A/B,C";
    QTest::newRow("one dot") << 1 << "."
                             << "x" << dots << "Plumtak"
                             << "1007"
                             << "."
                             << ".";
    // Mode 0 changes an existing user, and the rules for the short name hold there too. The whole
    // name is at fault, so both dots are selected.
    QTest::newRow("two dots, when changing") << 0 << ".."
                                             << "x" << dots << "Plumtak"
                                             << "1007"
                                             << ".."
                                             << "..";
    QTest::newRow("a backslash") << 1 << "A\\B"
                                 << "x" << backslash << "Plumtak"
                                 << "1007"
                                 << "\\"
                                 << "A\\B";
    QTest::newRow("comma in the real name") << 1 << "JOHN"
                                            << "Smith, John" << commas << "Plumtak"
                                            << "1008"
                                            << ","
                                            << "JOHN";
    QTest::newRow("comma in the real name when changing") << 0 << "BOB"
                                                          << "Stone, Bob" << commas << "Plumtak"
                                                          << "1008"
                                                          << ","
                                                          << "BOB";
    // Unlike the other rows, this one empties the short name field, so nothing is selected, and
    // the box has its own caption.
    QTest::newRow("a user that exists already") << 1 << "BOB"
                                                << "Robert"
                                                << "That user already exists !"
                                                << "Error adding user"
                                                << "1007"
                                                << ""
                                                << "";
}

void TestDlgUserParams::refusedFieldKeepsTheDialogOpen()
{
    QFETCH(int, addMode);
    QFETCH(QString, name);
    QFETCH(QString, realName);
    QFETCH(QString, message);
    QFETCH(QString, caption);
    QFETCH(QString, focus);
    QFETCH(QString, selected);
    QFETCH(QString, nameAfter);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // Needed by two kinds of row: the duplicate name when adding, and the user being edited when
    // addMode is 0.
    world.m_registry.SetString(RegKeys::Users, "BOB", "Bob Stone");
    const QStringList before = world.Cache();
    CScriptedAnswerer answerer;
    CDlgUserParams d(world.m_settings);
    d.m_nAddMode = addMode;
    d.m_strName = addMode ? QString() : QStringLiteral("BOB");
    d.show();
    // focusWidget() reports the focus of the active window, so without this the focus check below
    // could see null.
    QApplication::setActiveWindow(&d);
    // The field turns typed letters into capitals; a tab can only be pasted in.
    if (name.contains('\t'))
        Edit(d, "1007")->setText(name);
    else
        UserType(Edit(d, "1007"), name);
    UserType(Edit(d, "1008"), realName);
    PressOk(d);
    QVERIFY(d.isVisible());
    // Comparing the whole list also proves that one refusal shows exactly one box.
    QCOMPARE(answerer.BoxTexts(), QStringList{message});
    QCOMPARE(answerer.m_boxes.first().strCaption, caption);
    QCOMPARE(QApplication::focusWidget(), Edit(d, focus.toLatin1()));
    QCOMPARE(Edit(d, focus.toLatin1())->selectedText(), selected);
    QCOMPARE(Edit(d, "1007")->text(), nameAfter);
    QCOMPARE(world.Cache(), before);
    d.reject();
}

void TestDlgUserParams::changing_data()
{
    QTest::addColumn<QString>("shownReal");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("realName");
    QTest::addColumn<QStringList>("cache");

    QTest::newRow("the real name only")
        << "Bob Stone"
        << "keep"
        << "Robert Stone" << QStringList{"ANNE=Anne Martin", "BOB=Robert Stone"};
    // A rename moves the entry: BOB disappears and his real name goes to ROBERT.
    QTest::newRow("BOB becomes ROBERT")
        << "Bob Stone"
        << "ROBERT"
        << "keep" << QStringList{"ANNE=Anne Martin", "ROBERT=Bob Stone"};
    // Renaming onto an existing user is accepted without a message, where adding one is refused.
    // ANNE's "Anne Martin" is replaced by "Bob Stone" and two entries become one.
    QTest::newRow("BOB becomes ANNE, who is there") << "Bob Stone"
                                                    << "ANNE"
                                                    << "keep" << QStringList{"ANNE=Bob Stone"};
}

void TestDlgUserParams::changing()
{
    QFETCH(QString, shownReal);
    QFETCH(QString, name);
    QFETCH(QString, realName);
    QFETCH(QStringList, cache);

    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    world.m_registry.SetString(RegKeys::Users, "ANNE", "Anne Martin");
    world.m_registry.SetString(RegKeys::Users, "BOB", "Bob Stone");
    CScriptedAnswerer answerer;
    CDlgUserParams d(world.m_settings);
    d.m_nAddMode = 0;
    d.m_strName = "BOB";
    d.show();
    QCOMPARE(Edit(d, "1007")->text(), QString("BOB"));
    QCOMPARE(Edit(d, "1008")->text(), shownReal);
    // Keeps the name the dialog was opened with, while the field may be typed over.
    QCOMPARE(d.m_strPreviousName, QString("BOB"));
    if (name != "keep")
        UserType(Edit(d, "1007"), name);
    if (realName != "keep")
        UserType(Edit(d, "1008"), realName);
    PressOk(d);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(answerer.m_boxes.isEmpty());
    QCOMPARE(d.m_strName, name == "keep" ? QString("BOB") : name);
    QStringList sorted = world.Cache();
    // The order of the entries after a rename is not part of the check; the expected lists are
    // written in sorted order.
    sorted.sort();
    QCOMPARE(sorted, cache);
}

void TestDlgUserParams::cancelWritesNothing()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // A real name with a comma (written by hand into the shared list) shows up to it.
    world.m_registry.SetString(RegKeys::Users, "BOB", "Stone, Bob");
    CScriptedAnswerer answerer;
    CDlgUserParams d(world.m_settings);
    d.m_nAddMode = 0;
    d.m_strName = "BOB";
    d.show();
    QCOMPARE(Edit(d, "1008")->text(), QString("Stone"));
    UserType(Edit(d, "1007"), "ROBERT");
    QTest::mouseClick(Button(d, "2"), Qt::LeftButton);
    QCOMPARE(d.result(), int(QDialog::Rejected));
    // Cancel clears the name that was set before opening, so "BOB" does not come back as if it had
    // been chosen.
    QVERIFY(d.m_strName.isEmpty());
    // The entry keeps the part after the comma, although the field showed only "Stone".
    QCOMPARE(world.Cache(), QStringList{"BOB=Stone, Bob"});
}

void TestDlgUserParams::secondDialogRefused()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    CDlgUserParams first(world.m_settings);
    first.show();
    CDlgUserParams second(world.m_settings);
    // A refused dialog must return from exec() at once; if it opened, this call would wait for an
    // answer.
    QCOMPARE(second.exec(), int(QDialog::Rejected));
    // Tells a refusal apart from a user's Cancel, as both return Rejected.
    QCOMPARE(second.m_bRefused, 1);
    QCOMPARE(answerer.BoxTexts(), QStringList{LoadString(IDS_ONE_DIALOG)});
    // Masked because only this flag matters here; the box may carry others.
    QCOMPARE(answerer.m_boxes.first().nFlags & MB_SYSTEMMODAL, unsigned(MB_SYSTEMMODAL));
    QVERIFY(first.isVisible());
    // The refused dialog must not release the flag, which still belongs to the first one.
    QCOMPARE(CDlgUserParams::s_bOpen, 1);
    first.reject();
}

void TestDlgUserParams::destroyedWhileOpenFreesTheFlag()
{
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    // The helper gets a factory instead of a dialog, so it controls when the dialog is made and
    // destroyed. The lambda refers to the world, which must outlive the call.
    CheckDestroyedWhileOpenFreesTheFlag<CDlgUserParams>(
        [&] { return std::make_unique<CDlgUserParams>(world.m_settings); });
}

// Supplies main() with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestDlgUserParams)
#include "tst_dlguserparams.moc"
