#include "app/WndFind.h"
#include "editor/RtfEdit.h"
#include "note/WndNote.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NoteInput.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The find window as a user reaches it: Ctrl+F in a note, typing in its field, Enter or
// Ctrl+Enter, and the notes changing while it is open.
class TestWndFind : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typingFiltersAndEnterBringsTheNote();
    void enlargesOnlyWhenAsked_data();
    void enlargesOnlyWhenAsked();
    void lockedNoteFoundByTitleOnly();
    void arrivedNoteSaysFromWhom();
    void followsNotesMadeChangedAndDeleted();
    void doublePressAndButtons();

private:
    // Titles and texts of the stored notes, by number.
    void Store(int id, const QString& title, const QString& text, int state = 0);
    CWndFind* OpenWithCtrlF(int fromNote);
    QStringList Titles() const;
    std::unique_ptr<CNoteTestKit> m_kit;
};

namespace {

// Typed key by key into the window, as the keyboard sends it.
void Type(QWindow* window, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

void TestWndFind::init()
{
    m_kit = std::make_unique<CNoteTestKit>();
    Store(10, "Groceries", "milk\neggs\nbread");
    Store(11, "Meeting", "Tuesday with Bob");
    Store(12, "Bank", "PIN 4711 eggs", 4096);
    Store(13, "Recipe", "three eggs and flour", 1);
    Store(14, "Holidays", "book the train");
    QVERIFY(m_kit->Start());
    m_kit->StartUpTick();
    QTRY_COMPARE(m_kit->m_pMain->m_aNotes.size(), 5);
}

void TestWndFind::cleanup()
{
    m_kit.reset();
}

void TestWndFind::Store(int id, const QString& title, const QString& text, int state)
{
    m_kit->StoreRecord(id,
                       CNoteTestKit::NoteRecord(QRect(40 + 30 * (id - 10), 40, 230, 150),
                                                QPoint(500, 30 + 25 * (id - 10)), state, title));
    QVERIFY(PutNoteText(m_kit->m_env.NoteDir() + "/NOTE" + QString::number(id), text));
}

CWndFind* TestWndFind::OpenWithCtrlF(int fromNote)
{
    CWndNote* note = NoteInput::NoteById(*m_kit->m_pMain, fromNote);
    if (!note)
        return nullptr;
    note->activateWindow();
    QTest::keyClick(note->windowHandle(), Qt::Key_F, Qt::ControlModifier);
    CWndFind* find = m_kit->m_pMain->m_pWndFind;
    if (!find || !QTest::qWaitFor([&] { return find->isVisible(); }))
        return nullptr;
    find->activateWindow();
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == find; }) ? find : nullptr;
}

QStringList TestWndFind::Titles() const
{
    QStringList titles;
    const CNoteFindModel& model = m_kit->m_pMain->m_pWndFind->Model();
    for (int row = 0; row < model.rowCount(); ++row)
        titles << model.index(row, CNoteFindModel::ColTitle).data().toString();
    titles.sort();
    return titles;
}

void TestWndFind::typingFiltersAndEnterBringsTheNote()
{
    CWndFind* find = OpenWithCtrlF(14);
    QVERIFY(find);
    QCOMPARE(find->Model().rowCount(), 5);
    QCOMPARE(QApplication::focusWidget(), find->Field());

    // The reduced note's text, never shown yet, is found from its file.
    Type(find->windowHandle(), "EGGS");
    QCOMPARE(Titles(), (QStringList{"Groceries", "Recipe"}));
    Type(find->windowHandle(), " flour");
    QCOMPARE(Titles(), (QStringList{"Recipe"}));
    QCOMPARE(find->Model().index(0, CNoteFindModel::ColText).data().toString(),
             QString("three eggs and flour"));
    QCOMPARE(find->Model().index(0, CNoteFindModel::ColState).data().toString(),
             QString("reduced"));
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(find->windowHandle(), Qt::Key_Backspace);
    QCOMPARE(Titles(), (QStringList{"Groceries", "Recipe"}));

    // Down moves through the list while the field keeps the typing; Enter brings the
    // chosen note forward with the keyboard.
    const QString first = find->Model().index(0, 0).data().toString();
    QTest::keyClick(find->windowHandle(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), find->Field());
    QCOMPARE(find->List()->currentIndex().row(), 1);
    const QString chosen = find->Model().index(1, 0).data().toString();
    QVERIFY(chosen != first);
    QTest::keyClick(find->windowHandle(), Qt::Key_Return);
    CWndNote* note = NoteInput::NoteById(*m_kit->m_pMain, chosen == "Recipe" ? 13 : 10);
    QTRY_COMPARE(QApplication::activeWindow(), note);
    if (!note->Record().m_bReduced)
        QTRY_COMPARE(QApplication::focusWidget(), note->m_pTextChild);
}

void TestWndFind::enlargesOnlyWhenAsked_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("reduced");
    QTest::newRow("Enter keeps it reduced") << int(Qt::NoModifier) << 1;
    QTest::newRow("Ctrl+Enter enlarges it") << int(Qt::ControlModifier) << 0;
}

void TestWndFind::enlargesOnlyWhenAsked()
{
    QFETCH(int, modifiers);
    QFETCH(int, reduced);
    CWndFind* find = OpenWithCtrlF(10);
    QVERIFY(find);
    Type(find->windowHandle(), "recipe");
    QCOMPARE(find->Model().rowCount(), 1);
    QTest::keyClick(find->windowHandle(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    CWndNote* note = NoteInput::NoteById(*m_kit->m_pMain, 13);
    QTRY_COMPARE(QApplication::activeWindow(), note);
    QCOMPARE(note->Record().m_bReduced, reduced);
    // Followed to the stored record: its state field says the same.
    QTRY_COMPARE(m_kit->StoredRecord(13).section(',', 7, 7).toInt(), reduced);
    if (!reduced)
        QTRY_COMPARE(QApplication::focusWidget(), note->m_pTextChild);
}

// A locked note is listed by its title; nothing of its text is ever shown or searched.
void TestWndFind::lockedNoteFoundByTitleOnly()
{
    CWndFind* find = OpenWithCtrlF(10);
    QVERIFY(find);
    Type(find->windowHandle(), "4711");
    QCOMPARE(find->Model().rowCount(), 0);
    // Nothing to show: the buttons that show a note are off.
    for (QPushButton* button : find->findChildren<QPushButton*>())
        QCOMPARE(button->isEnabled(), button->text() == "Close");
    find->Field()->clear();
    Type(find->windowHandle(), "eggs");
    QCOMPARE(Titles(), (QStringList{"Groceries", "Recipe"}));
    find->Field()->clear();
    Type(find->windowHandle(), "bank");
    QCOMPARE(Titles(), (QStringList{"Bank"}));
    for (int column = 0; column < find->Model().columnCount(); ++column)
        QVERIFY(!find->Model().index(0, column).data().toString().contains("4711"));
    QCOMPARE(find->Model().index(0, CNoteFindModel::ColState).data().toString(), QString("locked"));
}

// A note that arrived from BOB in an earlier run is stored with him as its author.
void TestWndFind::arrivedNoteSaysFromWhom()
{
    m_kit.reset();
    m_kit = std::make_unique<CNoteTestKit>();
    m_kit->StoreRecord(
        10, CNoteTestKit::NoteRecord(QRect(40, 40, 230, 150), QPoint(500, 30), 1, "Lunch")
                .replace(",you !,", ",BOB,"));
    Store(11, "Mine", "my own");
    QVERIFY(m_kit->Start());
    m_kit->StartUpTick();
    CWndFind* find = OpenWithCtrlF(11);
    QVERIFY(find);
    Type(find->windowHandle(), "lunch");
    QCOMPARE(find->Model().rowCount(), 1);
    QCOMPARE(find->Model().index(0, CNoteFindModel::ColState).data().toString(),
             QString("reduced, from BOB"));
    find->Field()->clear();
    Type(find->windowHandle(), "mine");
    QCOMPARE(find->Model().index(0, CNoteFindModel::ColState).data().toString(), QString());
}

void TestWndFind::followsNotesMadeChangedAndDeleted()
{
    CWndFind* find = OpenWithCtrlF(10);
    QVERIFY(find);
    Type(find->windowHandle(), "train");
    QCOMPARE(Titles(), (QStringList{"Holidays"}));

    // A new note, titled and typed into while the window stays open.
    m_kit->AnswerNextTitlePrompt("Travel");
    m_kit->m_pMain->OnHookCry(0);
    QVERIFY(m_kit->m_bPromptAnswered);
    CWndNote* fresh = m_kit->m_pMain->m_aNotes.last();
    QTRY_VERIFY(fresh->m_pTextChild);
    fresh->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), fresh);
    Type(fresh->windowHandle(), "night train to Rome");
    QTRY_COMPARE(Titles(), (QStringList{"Holidays", "Travel"}));

    // A text changed so that it no longer matches.
    CWndNote* holidays = NoteInput::NoteById(*m_kit->m_pMain, 14);
    holidays->m_pTextChild->setPlainText("book the plane");
    QTRY_COMPARE(Titles(), (QStringList{"Travel"}));

    // A note deleted.
    fresh->RemoveNote();
    QTRY_COMPARE(Titles(), QStringList{});
    find->Field()->clear();
    QTRY_COMPARE(find->Model().rowCount(), 5);
}

void TestWndFind::doublePressAndButtons()
{
    CWndFind* find = OpenWithCtrlF(10);
    QVERIFY(find);
    Type(find->windowHandle(), "tuesday");
    QCOMPARE(find->Model().rowCount(), 1);
    QTableView* list = find->List();
    const QRect cell = list->visualRect(find->Model().index(0, 0));
    const QPoint at = list->viewport()->mapTo(find, cell.center());
    QTest::mouseDClick(find->windowHandle(), Qt::LeftButton, {}, at);
    CWndNote* meeting = NoteInput::NoteById(*m_kit->m_pMain, 11);
    QTRY_COMPARE(QApplication::activeWindow(), meeting);

    // Escape puts the window away; the next Ctrl+F brings it back with an empty field.
    find->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), find);
    QTest::keyClick(find->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!find->isVisible());
    QCOMPARE(OpenWithCtrlF(11), find);
    QCOMPARE(find->Field()->text(), QString());
    QCOMPARE(find->Model().rowCount(), 5);
}

QTEST_MAIN(TestWndFind)
#include "tst_wndfind.moc"
