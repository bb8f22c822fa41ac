/*
 * Checks how CSettings turns stored registry values into members: defaults, number widths, colour
 * text, the first-run dialog, the entry published for other users and the personal code.
 * CTestSettings replaces the dialog and the message boxes, so a test scripts the answer beforehand
 * and reads afterwards what was asked and shown. Most tests open a CRegistry on the CTestEnv's
 * file, call OpenKeys, store values and then load. A stored YourName keeps the first-run dialog
 * away, which is why tests of other values set one.
 */
#include "common/Scrambler.h"
#include "common/StringTable.h"
#include "platform/MessageBox.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "tests/support/TestEnv.h"

#include <QTest>

#include <sys/stat.h>

namespace {

// The settings rules with a scripted first-run dialog and recorded message boxes.
class CTestSettings : public CSettings
{
public:
    using CSettings::CSettings;

    // False plays Cancel, so a test that does not script an answer gets a cancelled first run.
    bool m_bDialogAnswer = false;
    // Handed back to the caller only when m_bDialogAnswer is true.
    SFirstRunData m_answer;
    int m_nDialogRuns = 0;
    // What the settings passed in, copied before the scripted answer can overwrite it.
    SFirstRunData m_prefilled;
    QStringList m_messages;
    // Runs parallel to m_messages: the same index belongs to the same box.
    QList<unsigned> m_flags;

protected:
    bool RunFirstRunDialog(SFirstRunData& data) override
    {
        ++m_nDialogRuns;
        m_prefilled = data;
        if (m_bDialogAnswer)
            data = m_answer;
        return m_bDialogAnswer;
    }
    int ShowMessage(const QString& text, unsigned flags) override
    {
        m_messages << text;
        m_flags << flags;
        return IDOK;
    }
};

const QString kRoot = RegKeys::Root;

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void emptyRegistryDefaults();
    void keysCreatedWithClasses();
    void refreshRate_data();
    void refreshRate();
    void commMode_data();
    void commMode();
    void widths_data();
    void widths();
    void valueTooLargeGivesDefault();
    void color_data();
    void color();
    void nameUpperCasedAndPaths();
    void noSharedDirectory();
    void firstRunOkWritesInOrder();
    void firstRunCancelStoresNothing();
    void firstRunPrefilled();
    void firstRunWriteFailure();
    void publishOwnUser();
    void personalCode();
    void scrambledCodeMigrates();
    void missingNotePathFolder();
};

void TestSettings::emptyRegistryDefaults()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    s.LoadSettings();
    s.LoadBackgroundDefaults();

    QCOMPARE(s.m_nDialogRuns, 1);
    QCOMPARE(s.m_bFirstRun, 1);
    QCOMPARE(s.m_messages, QStringList{LoadString(IDS_PARAMS_MISSING)});
    // value(0) gives 0 for an empty list, so a missing message box fails the check instead of
    // reading past the end.
    QVERIFY(s.m_flags.value(0) & MB_SYSTEMMODAL);
    QCOMPARE(s.m_nCommMode, int16_t(0));
    // The same period as the stored rate "2", so a missing rate behaves as the high one.
    QCOMPARE(s.m_nRefreshPeriod, int16_t(3000));
    QCOMPARE(s.m_bAttractionOn, 1);
    QCOMPARE(s.m_nXAttrac, int16_t(75));
    QCOMPARE(s.m_nYAttrac, int16_t(20));
    QCOMPARE(s.m_bNotifyWhenDisplayed, 1);
    QCOMPARE(s.m_bNotifyWhenRead, 0);
    QCOMPARE(s.m_bKeepLocalCopy, 1);
    QCOMPARE(s.m_nReceiveAlarmType, -1);
    QCOMPARE(s.m_nAlarmType, 0);
    QCOMPARE(s.m_nRepeatAlarmTime, int16_t(0));
    QCOMPARE(s.m_bAddIconOnTop, 1);
    QCOMPARE(s.m_nIconPosLeft, -100);
    QCOMPARE(s.m_nIconPosTop, -100);
    QCOMPARE(s.m_bDisplayNbNotes, 1);
    QCOMPARE(s.m_nTmpTime, int16_t(-1));
    QCOMPARE(s.m_dwDoubleClickSpeed, 400u);
    QCOMPARE(s.m_nAddNoteMethode, int16_t(1));
    QCOMPARE(s.m_nStyle, int16_t(1));
    QCOMPARE(s.m_crColor, 8454143u);
    QCOMPARE(s.m_strNotePath, env.DataHome() + "/Plumtak1");
    // The default note folder has to exist by the time loading ends, not just be named.
    QVERIFY(QFileInfo(s.m_strNotePath).isDir());
    // Cancelled first run: nothing stored, so the dialog comes again next time.
    QString name;
    QVERIFY(!reg.QueryString(kRoot, "YourName", 1024, &name));
    // The defaults above live in the members alone; loading must not write them back, or a later
    // start could not tell them from values the user chose.
    QCOMPARE(reg.ValueCount(kRoot), 0);
}

void TestSettings::keysCreatedWithClasses()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    QCOMPARE(reg.KeyClass(RegKeys::Root), QString("Application Global Data"));
    QCOMPARE(reg.KeyClass(RegKeys::Users), QString("Cached Data"));
    QCOMPARE(reg.KeyClass(RegKeys::Bitmaps), QString("Application Global Data"));
    QCOMPARE(reg.KeyClass(RegKeys::Font), QString("For RichText manipulation"));
    QCOMPARE(reg.KeyClass(RegKeys::Notes), QString("Note List"));

    // Never opened, so the keys cannot be created and OpenKeys has to say so.
    CRegistry closed;
    CTestSettings failing(closed);
    QVERIFY(!failing.OpenKeys());
}

void TestSettings::refreshRate_data()
{
    QTest::addColumn<QString>("stored");
    // The member is an int16_t, so a period may not exceed 32767; the longest one here, 32000,
    // just fits.
    QTest::addColumn<int>("period");
    QTest::newRow("low") << "0" << 32000;
    QTest::newRow("medium") << "1" << 15000;
    QTest::newRow("high") << "2" << 3000;
    QTest::newRow("other text") << "x" << 3000;
    // A null text marks a value that is not stored at all, as opposed to one stored empty.
    QTest::newRow("missing") << QString() << 3000;
    // Four characters and the closing zero need 5 bytes. The value then counts as missing and
    // gives 3000, not the 32000 of "0".
    QTest::newRow("too long for its 4-byte buffer") << "0000" << 3000;
    // This one fits, but the text is compared as it stands; read as a number it would be 1 and
    // give 15000.
    QTest::newRow("leading zero") << "01" << 3000;
}

void TestSettings::refreshRate()
{
    QFETCH(QString, stored);
    QFETCH(int, period);
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    // Without a name LoadSettings would run the first-run dialog.
    reg.SetString(kRoot, "YourName", "ANNE");
    if (!stored.isNull())
        reg.SetString(kRoot, "RefreshRate", stored);
    s.LoadSettings();
    QCOMPARE(int(s.m_nRefreshPeriod), period);
}

void TestSettings::commMode_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("mode");
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("zero") << "0" << 0;
    // Only the exact text "1" switches the mode on. Read as numbers, this row and the next would
    // both give 1.
    QTest::newRow("leading zero") << "01" << 0;
    QTest::newRow("trailing space") << "1 " << 0;
    QTest::newRow("missing") << QString() << 0;
}

void TestSettings::commMode()
{
    QFETCH(QString, stored);
    QFETCH(int, mode);
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    reg.SetString(kRoot, "YourName", "ANNE");
    if (!stored.isNull())
        reg.SetString(kRoot, "CommMode", stored);
    s.LoadSettings();
    QCOMPARE(int(s.m_nCommMode), mode);
}

void TestSettings::widths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<qint64>("held");
    // 0x0005004B loses its upper half 0x0005 and keeps 0x004B, which is 75.
    QTest::newRow("XAttrac keeps its low 16 bits")
        << "XAttrac" << quint32(0x0005004B) << qint64(75);
    QTest::newRow("YAttrac 16 bits") << "YAttrac" << quint32(0x00010014) << qint64(20);
    // 0xFF9C is 65436 without a sign; as a signed 16-bit number it is 65436 - 65536 = -100, and
    // the wider member must keep that sign.
    QTest::newRow("IconPos_Left sign-extended")
        << "IconPos_Left" << quint32(0x0000FF9C) << qint64(-100);
    // The upper half 0x1234 is dropped before the sign is extended, so 0xFFFE gives -2.
    QTest::newRow("IconPos_Top sign-extended")
        << "IconPos_Top" << quint32(0x1234FFFE) << qint64(-2);
    QTest::newRow("AlarmType sign-extended") << "AlarmType" << quint32(0x0001FFFF) << qint64(-1);
    QTest::newRow("TmpTime 16 bits") << "TmpTime" << quint32(0x0002001E) << qint64(30);
    // Held whole: cut to 16 bits this value would be 0.
    QTest::newRow("DoubleClickSpeed 32 bits")
        << "DoubleClickSpeed" << quint32(0x00010000) << qint64(65536);
    QTest::newRow("ReceiveAlarmType 32 bits") << "ReceiveAlarmType" << quint32(1) << qint64(1);
    // The default is on, so a 0 here shows that the stored value was read.
    QTest::newRow("AttractionOn stored off") << "AttractionOn" << quint32(0) << qint64(0);
    QTest::newRow("ReceiveNotesInConfidential")
        << "ReceiveNotesInConfidential" << quint32(0x00010001) << qint64(1);
}

void TestSettings::widths()
{
    QFETCH(QString, name);
    QFETCH(quint32, stored);
    QFETCH(qint64, held);
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    reg.SetString(kRoot, "YourName", "ANNE");
    reg.SetDword(kRoot, name, stored);
    s.LoadSettings();
    // Built after loading, since it copies the members. The signed ones widen to qint64 with their
    // sign. A new row in widths_data needs its name here as well, because value() gives 0 for a
    // name the map lacks.
    const QMap<QString, qint64> members = {
        {"XAttrac", s.m_nXAttrac},
        {"YAttrac", s.m_nYAttrac},
        {"IconPos_Left", s.m_nIconPosLeft},
        {"IconPos_Top", s.m_nIconPosTop},
        {"AlarmType", s.m_nAlarmType},
        {"TmpTime", s.m_nTmpTime},
        {"DoubleClickSpeed", s.m_dwDoubleClickSpeed},
        {"ReceiveAlarmType", s.m_nReceiveAlarmType},
        {"AttractionOn", s.m_bAttractionOn},
        {"ReceiveNotesInConfidential", s.m_nReceiveNotesInConfidential},
    };
    QCOMPARE(members.value(name), held);
}

void TestSettings::valueTooLargeGivesDefault()
{
    // A number stored as a long text does not fit the 4-byte buffer and reads as missing.
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    reg.SetString(kRoot, "YourName", "ANNE");
    // Seven digits and the closing zero take 8 bytes, so the default stays; no part of the number
    // is used.
    reg.SetString(kRoot, "XAttrac", "1234567");
    // Too long for its buffer as well: the name has to stay empty rather than hold a shortened
    // text.
    reg.SetString(kRoot, "YourRealName", QString(1100, 'a'));
    s.LoadSettings();
    QCOMPARE(s.m_nXAttrac, int16_t(75));
    QCOMPARE(s.m_strYourRealName, QString());
}

void TestSettings::color_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint32>("color");
    QTest::newRow("missing") << QString() << quint32(8454143);
    // A stored empty text gives the same default as no value, unlike a text without digits, which
    // gives 0.
    QTest::newRow("empty") << "" << quint32(8454143);
    QTest::newRow("decimal") << "255" << quint32(255);
    // Reading follows C's text-to-number rules: leading white space and a sign are accepted, and
    // the number ends at the first character that is not a digit.
    QTest::newRow("white space and sign") << "  +65280" << quint32(65280);
    // -1 wraps round to the highest unsigned 32-bit value.
    QTest::newRow("negative") << "-1" << quint32(0xFFFFFFFF);
    QTest::newRow("trailing letters") << "128abc" << quint32(128);
    QTest::newRow("no digits gives black") << "yellow" << quint32(0);
}

void TestSettings::color()
{
    QFETCH(QString, stored);
    QFETCH(quint32, color);
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    // isNull and not isEmpty, so that the "empty" row really stores an empty text.
    if (!stored.isNull())
        reg.SetString(kRoot, "Color", stored);
    // The colour is loaded apart from the other settings, so no name is needed and no dialog can
    // run.
    s.LoadBackgroundDefaults();
    QCOMPARE(s.m_crColor, color);
}

void TestSettings::nameUpperCasedAndPaths()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    // The lower-case letters in the folder name would show if the whole path were turned into
    // capitals; on a case-sensitive file system that would be another folder.
    const QString shared = env.SharedDir() + "/Mixed Case";
    QDir().mkpath(shared);
    reg.SetString(kRoot, "YourName", "anne");
    reg.SetString(kRoot, "SharedDir", shared);
    s.LoadSettings();
    QCOMPARE(s.m_nDialogRuns, 0);
    QCOMPARE(s.m_bFirstRun, 0);
    QCOMPARE(s.m_strYourName, QString("ANNE"));
    // The folder keeps its case; only the file names are upper case.
    QCOMPARE(s.m_strUserIni, shared + "/ANNE.INI");
    QCOMPARE(s.m_strUsersIni, shared + "/USERS.INI");
}

void TestSettings::noSharedDirectory()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    reg.SetString(kRoot, "YourName", "BOB");
    reg.SetString(kRoot, "YourRealName", "Bob Smith");
    s.LoadSettings();
    // With no shared folder only the slash and the file name are left, which is a path at the
    // root. Publishing therefore has to be skipped when no folder is set.
    QCOMPARE(s.m_strUserIni, QString("/BOB.INI"));
    QCOMPARE(s.m_strUsersIni, QString("/USERS.INI"));
    // Nothing is published at the root of the file system.
    QVERIFY(!QFile::exists("/USERS.INI") ||
            ProfileFile::ReadString("/USERS.INI", "Users", "BOB", "", 256) != "Bob Smith");
}

void TestSettings::firstRunOkWritesInOrder()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    s.m_bDialogAnswer = true;
    // The order is name, real name, shared folder, communication mode.
    s.m_answer = {"anne", "Anne Martin", env.SharedDir(), 1};
    s.LoadSettings();
    QCOMPARE(s.m_nDialogRuns, 1);
    QVERIFY(s.m_messages.isEmpty());
    // The dialog's name is taken as typed (the dialog writes capitals itself).
    QCOMPARE(s.m_strYourName, QString("anne"));
    QCOMPARE(s.m_nCommMode, int16_t(1));
    // Relies on ValueNames listing values in the order they were stored; values stored after these
    // four are left out of the comparison.
    QCOMPARE(reg.ValueNames(kRoot).mid(0, 4),
             (QStringList{"SharedDir", "YourName", "YourRealName", "CommMode"}));
    QString comm;
    QVERIFY(reg.QueryString(kRoot, "CommMode", 1024, &comm));
    QCOMPARE(comm, QString("1"));
    // The member keeps "anne" as typed, but the file name is still made in capitals.
    QCOMPARE(s.m_strUserIni, env.SharedDir() + "/ANNE.INI");
    QCOMPARE(ProfileFile::ReadString(env.SharedDir() + "/USERS.INI", "Users", "ANNE", "", 256),
             QString("Anne Martin"));

    // Without a shared directory the mode is stored as "0".
    CTestEnv env2;
    // A second, empty store, so that the first-run dialog comes up again.
    CRegistry reg2;
    QVERIFY(reg2.Open(env2.RegistryPath()));
    CTestSettings s2(reg2);
    QVERIFY(s2.OpenKeys());
    s2.m_bDialogAnswer = true;
    s2.m_answer = {"BOB", "Bob", "", 0};
    s2.LoadSettings();
    QVERIFY(reg2.QueryString(kRoot, "CommMode", 1024, &comm));
    QCOMPARE(comm, QString("0"));
    QCOMPARE(s2.m_nCommMode, int16_t(0));
}

void TestSettings::firstRunCancelStoresNothing()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    {
        // The inner scope ends the first settings object, so the next one can learn of the
        // cancelled run only from the store.
        CTestSettings s(reg);
        QVERIFY(s.OpenKeys());
        s.LoadSettings();
        QCOMPARE(s.m_messages, QStringList{LoadString(IDS_PARAMS_MISSING)});
    }
    CTestSettings again(reg);
    again.LoadSettings();
    // The count belongs to the new object: 1 means that the dialog came up again.
    QCOMPARE(again.m_nDialogRuns, 1);
}

void TestSettings::firstRunPrefilled()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    // YourName is left out on purpose: its absence alone brings up the dialog, even with the other
    // values stored.
    reg.SetString(kRoot, "YourRealName", "Carl Weiss");
    reg.SetString(kRoot, "SharedDir", "/srv/notes");
    s.LoadSettings();
    QCOMPARE(s.m_prefilled.strName, QString());
    QCOMPARE(s.m_prefilled.strRealName, QString("Carl Weiss"));
    QCOMPARE(s.m_prefilled.strSharedDir, QString("/srv/notes"));
}

void TestSettings::firstRunWriteFailure()
{
    // A store that refuses every write: the first failure is reported once.
    CRegistry closed;
    CTestSettings s(closed);
    s.m_bDialogAnswer = true;
    s.m_answer = {"ANNE", "Anne", "", 0};
    s.LoadSettings();
    QCOMPARE(s.m_messages, QStringList{"Register infos failed !"});
    // The name entered still serves for this run although it could not be stored.
    QCOMPARE(s.m_strYourName, QString("ANNE"));
}

void TestSettings::publishOwnUser()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    reg.SetString(kRoot, "YourName", "CARL");
    reg.SetString(kRoot, "YourRealName", "Carl Weiss");
    reg.SetString(kRoot, "SharedDir", env.SharedDir());
    const QString users = env.SharedDir() + "/USERS.INI";
    QVERIFY(ProfileFile::WriteString(users, "Users", "ANNE", "Anne Martin"));
    // Differs from the stored real name only in case, so a comparison that ignored case would
    // leave it alone.
    QVERIFY(ProfileFile::WriteString(users, "Users", "CARL", "carl weiss"));
    s.LoadSettings();
    // Case-sensitive comparison: the differing entry is rewritten, the others kept.
    QCOMPARE(ProfileFile::ReadString(users, "Users", "CARL", "", 256), QString("Carl Weiss"));
    QCOMPARE(ProfileFile::ReadString(users, "Users", "ANNE", "", 256), QString("Anne Martin"));

    // An entry already right is not rewritten.
    // (every write replaces the file, so an unchanged inode shows no write happened)
    struct stat before
    {
    }, after{};
    QVERIFY(::stat(QFile::encodeName(users).constData(), &before) == 0);
    // LoadSettings has already put the entry right, so this call finds nothing to change.
    s.PublishOwnUser();
    QVERIFY(::stat(QFile::encodeName(users).constData(), &after) == 0);
    QCOMPARE(after.st_ino, before.st_ino);
}

void TestSettings::personalCode()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    QVERIFY(!s.HasPersonalCode());
    // With no code set nothing may match, not even an empty attempt.
    QVERIFY(!s.CheckPersonalCode(""));
    QVERIFY(s.SetPersonalCode("ab12"));
    QVERIFY(s.HasPersonalCode());
    QVERIFY(s.CheckPersonalCode("ab12"));
    QVERIFY(!s.CheckPersonalCode("AB12"));
    // A beginning of the code is not enough; the whole text has to match.
    QVERIFY(!s.CheckPersonalCode("ab1"));
    QString stored;
    QVERIFY(reg.QueryString(kRoot, "YourCode", 1024, &stored));
    QVERIFY(!stored.contains("ab12"));
    // What is stored is an Argon2 hash, from which the code cannot be read back. A check has to
    // hash the attempt and compare.
    QVERIFY(stored.startsWith("$argon2"));

    // Read back at the next start.
    reg.SetString(kRoot, "YourName", "ANNE");
    // OpenKeys is not called again, because the first object has already created the keys in this
    // store.
    CTestSettings next(reg);
    next.LoadSettings();
    QVERIFY(next.CheckPersonalCode("ab12"));

    QVERIFY(next.ClearPersonalCode());
    QVERIFY(!next.HasPersonalCode());
    // Clearing has to remove the value itself; otherwise the next start would load the code again.
    QVERIFY(!reg.QueryString(kRoot, "YourCode", 1024, &stored));
}

void TestSettings::scrambledCodeMigrates()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    QByteArray scrambled("SECRET");
    // Works in place, so from here on the array holds the scrambled bytes, as a store from before
    // the hashed form would.
    Scrambler::Apply(Scrambler::CodeSeed, scrambled);
    reg.SetString(kRoot, "YourName", "ANNE");
    // Latin-1 maps each byte to one character, so the scrambled bytes survive as text, whatever
    // their values.
    reg.SetString(kRoot, "YourCode", QString::fromLatin1(scrambled));
    s.LoadSettings();
    QVERIFY(s.CheckPersonalCode("SECRET"));
    QString stored;
    QVERIFY(reg.QueryString(kRoot, "YourCode", 1024, &stored));
    // By now loading or the check has replaced the scrambled text with a hash, while the code the
    // user knows still works.
    QVERIFY(stored.startsWith("$argon2"));
}

void TestSettings::missingNotePathFolder()
{
    CTestEnv env;
    CRegistry reg;
    QVERIFY(reg.Open(env.RegistryPath()));
    CTestSettings s(reg);
    QVERIFY(s.OpenKeys());
    reg.SetString(kRoot, "YourName", "ANNE");
    reg.SetString(kRoot, "NotePath", env.Root() + "/does/not/exist");
    reg.SetString(kRoot, "SharedDir", env.Root() + "/no/shared");
    s.LoadSettings();
    // A stored path is kept even when its folder is missing; the default is not put in its place.
    QCOMPARE(s.m_strNotePath, env.Root() + "/does/not/exist");
    // Nor may publishing create a missing shared folder just to write the users file.
    QVERIFY(!QFile::exists(env.Root() + "/no/shared/USERS.INI"));
}

// Starts a QCoreApplication, so these tests run without a display; the dialog and message boxes
// are replaced above.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
