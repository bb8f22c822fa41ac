/*
 * Checks the bookkeeping of COpenDialogs over the nine kinds of dialog named in kDialogs: each is
 * counted while open, a second of its kind is refused, other kinds are not, and CloseAll() frees
 * them together. The tests loop over an index that MakeDialog() turns into a dialog. The open
 * flags outlive the dialogs, so init() calls CloseAll() before each test.
 */
#include "alarm/DlgAlarm.h"
#include "dialogs/DlgBgChoice.h"
#include "dialogs/DlgConfig.h"
#include "dialogs/DlgInfos.h"
#include "dialogs/DlgReceiveConfig.h"
#include "dialogs/DlgResume.h"
#include "dialogs/DlgSendNote.h"
#include "dialogs/DlgUserParams.h"
#include "dialogs/GetConfidentialCode.h"
#include "dialogs/OpenDialogs.h"
#include "tests/support/ScriptedAnswerer.h"
#include "tests/support/SettingsWorld.h"

#include <QTest>

#include <memory>

namespace {

/** Every dialog that may be open only once at a time, by its place in the table. */
const char* const kDialogs[] = {
    "title", "background", "configuration",          "information",    "personal code",
    "alarm", "send",       "personal configuration", "user parameters"};
constexpr int kDialogCount = int(std::size(kDialogs));

// The case numbers follow the order of kDialogs. A name added to the table needs its own case
// here, or default would make a second CDlgUserParams under the new name.
std::unique_ptr<QDialog> MakeDialog(int kind, CSettings& settings)
{
    switch (kind) {
    case 0:
        return std::make_unique<CDlgResume>();
    case 1:
        return std::make_unique<CDlgBgChoice>(settings);
    case 2:
        return std::make_unique<CDlgConfig>(settings);
    case 3:
        return std::make_unique<CDlgInfos>();
    case 4:
        return std::make_unique<CGetConfidentialCode>(settings);
    case 5:
        return std::make_unique<CDlgAlarm>(settings);
    case 6:
        return std::make_unique<CDlgSendNote>(settings);
    case 7:
        return std::make_unique<CDlgReceiveConfig>(settings);
    default:
        return std::make_unique<CDlgUserParams>(settings);
    }
}

} // namespace

class TestOpenDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init() { COpenDialogs::CloseAll(); }

    void everyDialogIsCounted_data();
    void everyDialogIsCounted();
    void closeAllLetsTheNextOneOpen();
    void dialogsOfOtherKindsStillOpen();
};

void TestOpenDialogs::everyDialogIsCounted_data()
{
    QTest::addColumn<int>("kind");
    for (int kind = 0; kind < kDialogCount; ++kind)
        QTest::newRow(kDialogs[kind]) << kind;
}

void TestOpenDialogs::everyDialogIsCounted()
{
    QFETCH(int, kind);
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    // Nothing is open beforehand, so the later true can only come from the dialog under test.
    QVERIFY(!COpenDialogs::AnyOpen());
    const auto open = MakeDialog(kind, world.m_settings);
    open->show();
    QVERIFY(open->isVisible());
    QVERIFY(COpenDialogs::AnyOpen());
    open->reject();
    QVERIFY(!COpenDialogs::AnyOpen());
    QVERIFY(answerer.m_boxes.isEmpty());
}

void TestOpenDialogs::closeAllLetsTheNextOneOpen()
{
    // A test that ends with a dialog of each kind left open hands the next one a clean
    // start with a single call.
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    // Declared after world, so the dialogs are destroyed before the settings they were made with.
    std::vector<std::unique_ptr<QDialog>> left;
    for (int kind = 0; kind < kDialogCount; ++kind) {
        left.push_back(MakeDialog(kind, world.m_settings));
        left.back()->show();
        QVERIFY2(left.back()->isVisible(), kDialogs[kind]);
    }
    for (int kind = 0; kind < kDialogCount; ++kind) {
        const auto refused = MakeDialog(kind, world.m_settings);
        refused->show();
        QVERIFY2(!refused->isVisible(), kDialogs[kind]);
    }
    // One box for each refusal, nine in all; the nine dialogs opened first added none.
    QCOMPARE(answerer.m_boxes.size(), kDialogCount);

    COpenDialogs::CloseAll();
    QVERIFY(!COpenDialogs::AnyOpen());
    // left still owns the old dialogs, so it is CloseAll() that makes room for the new ones, not
    // their destruction.
    for (int kind = 0; kind < kDialogCount; ++kind) {
        const auto next = MakeDialog(kind, world.m_settings);
        next->show();
        QVERIFY2(next->isVisible(), kDialogs[kind]);
        next->reject();
    }
    // Unchanged since the refusals, so none of the new dialogs was met with a message.
    QCOMPARE(answerer.m_boxes.size(), kDialogCount);
}

void TestOpenDialogs::dialogsOfOtherKindsStillOpen()
{
    // Each kind has a flag of its own: one open dialog refuses only a second of its kind.
    SSettingsWorld world;
    QVERIFY(world.m_bOpen);
    CScriptedAnswerer answerer;
    for (int kind = 0; kind < kDialogCount; ++kind) {
        const auto open = MakeDialog(kind, world.m_settings);
        open->show();
        // Tries both orders of each pair, 9 * 8 = 72 in all, since a flag shared by two kinds
        // would refuse whichever comes second.
        for (int other = 0; other < kDialogCount; ++other) {
            if (other == kind)
                continue;
            const auto beside = MakeDialog(other, world.m_settings);
            beside->show();
            QVERIFY2(
                beside->isVisible(),
                qPrintable(QStringLiteral("%1 beside %2").arg(kDialogs[other], kDialogs[kind])));
            // Closed before the next kind is tried, so only one dialog stands beside the open one
            // at a time.
            beside->reject();
        }
        open->reject();
    }
    QVERIFY(answerer.m_boxes.isEmpty());
    QVERIFY(!COpenDialogs::AnyOpen());
}

QTEST_MAIN(TestOpenDialogs)
#include "tst_opendialogs.moc"
