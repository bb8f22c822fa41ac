/*
 * Checks the list behind the find window: which notes a query keeps, in what order, and that the
 * text of a locked note stays out of it. Entry and Fixture build notes with fixed times, a test
 * hands them to CNoteIndex or CNoteFindModel and sets a query, and Keys turns the visible rows
 * into a list of keys to compare. The tests of the model also attach Qt's model tester, which
 * checks the model's signals and row counts while it changes.
 */
#include "note/NoteIndex.h"

#include <QAbstractItemModelTester>
#include <QTest>

// The find window's list: what a query keeps, in which order, and what it never shows.
class TestNoteIndex : public QObject
{
    Q_OBJECT
private slots:
    void filter_data();
    void filter();
    void narrowingAndWideningAgree();
    void lockedTextNeverShows();
    void followsChanges();
    void stateText_data();
    void stateText();
};

namespace {

// The times hang on a fixed date, not on the present, so the order is the same in every run:
// minutesAgo 5 gives 11:55, and the default 0 gives 12:00, the latest. A locked entry gets no
// first line but keeps strText, so the index itself has to ignore it.
SNoteEntry Entry(quintptr key, const QString& title, const QString& text, bool locked = false,
                 int minutesAgo = 0)
{
    SNoteEntry e;
    e.key = key;
    e.nId = int16_t(key);
    e.strTitle = title;
    e.strText = text;
    e.strFirstLine = locked ? QString() : text.section(QLatin1Char('\n'), 0, 0);
    e.bLocked = locked;
    e.dtChanged = QDateTime(QDate(2026, 5, 1), QTime(12, 0)).addSecs(-60 * minutesAgo);
    return e;
}

// Each note has a different age, so the expected order has no ties. Note 2 is locked yet carries
// its text, and note 5 has a blank title, so it can be found by its text alone.
QList<SNoteEntry> Fixture()
{
    return {
        Entry(1, "Groceries", "milk\neggs\nBread", false, 5),
        Entry(2, "Bank", "PIN of the café card 4711", true, 1),
        Entry(3, "Meeting", "Tuesday with Anne\nroom 4", false, 3),
        Entry(4, "Straße", "Anne's birthday: bread and cake", false, 2),
        Entry(5, " ", "untitled thought about eggs", false, 4),
    };
}

// Keys come in row order, so one comparison covers both which notes are shown and how they are
// sorted.
QList<quintptr> Keys(const CNoteIndex& index)
{
    QList<quintptr> keys;
    for (qsizetype i = 0; i < index.VisibleCount(); ++i)
        keys << index.Visible(i).key;
    return keys;
}

} // namespace

void TestNoteIndex::filter_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<quintptr>>("keys");
    // Most recently changed first: 2 (1 min), 4, 3, 5, 1.
    QTest::newRow("blank lists all") << "" << QList<quintptr>{2, 4, 3, 5, 1};
    QTest::newRow("spaces list all") << "   " << QList<quintptr>{2, 4, 3, 5, 1};
    QTest::newRow("title") << "groc" << QList<quintptr>{1};
    QTest::newRow("text, any case") << "BREAD" << QList<quintptr>{4, 1};
    // All words must be found in the same note: note 3 has Anne without bread, note 1 has bread
    // without Anne, and note 4 has both.
    QTest::newRow("every word, title or text") << "anne bread" << QList<quintptr>{4};
    QTest::newRow("words in any order") << "eggs milk" << QList<quintptr>{1};
    QTest::newRow("locked found by title") << "bank" << QList<quintptr>{2};
    QTest::newRow("locked never by text") << "4711" << QList<quintptr>{};
    // The title matches "bank", but "pin" stands only in the locked text, so the second word fails
    // and the note is left out.
    QTest::newRow("locked text word with its title") << "bank pin" << QList<quintptr>{};
    QTest::newRow("case beyond ASCII") << "STRAßE" << QList<quintptr>{4};
    QTest::newRow("accented capitals") << "CAFÉ" << QList<quintptr>{}; // only in a locked text
    QTest::newRow("accents kept") << "cafe" << QList<quintptr>{};
    // In note 1 the words stand on two lines, "eggs" and "Bread"; they are looked for one by one,
    // so the break between them does not matter.
    QTest::newRow("line breaks are not spaces") << "eggs bread" << QList<quintptr>{1};
    QTest::newRow("nothing") << "zebra" << QList<quintptr>{};
}

void TestNoteIndex::filter()
{
    QFETCH(QString, query);
    QFETCH(QList<quintptr>, keys);
    CNoteIndex index;
    index.SetEntries(Fixture());
    index.SetQuery(query);
    QCOMPARE(Keys(index), keys);
}

// Typing on narrows among the notes found; deleting widens again: both give what a query
// typed at once gives.
void TestNoteIndex::narrowingAndWideningAgree()
{
    CNoteIndex typed;
    typed.SetEntries(Fixture());
    const QString word = QStringLiteral("anne bread");
    for (qsizetype n = 1; n <= word.size(); ++n) {
        // This index lives through all the steps and may build on its last result, while the fresh
        // one starts from nothing each time. The prefixes include "anne " with a trailing space,
        // and the way back ends at the empty query.
        typed.SetQuery(word.left(n));
        CNoteIndex fresh;
        fresh.SetEntries(Fixture());
        fresh.SetQuery(word.left(n));
        QCOMPARE(Keys(typed), Keys(fresh));
    }
    for (qsizetype n = word.size(); n >= 0; --n) {
        typed.SetQuery(word.left(n));
        CNoteIndex fresh;
        fresh.SetEntries(Fixture());
        fresh.SetQuery(word.left(n));
        QCOMPARE(Keys(typed), Keys(fresh));
    }
}

// Even when a caller leaves a locked note's text in its entry, the list neither shows it
// nor finds the note by it.
void TestNoteIndex::lockedTextNeverShows()
{
    SNoteEntry leaky = Entry(9, "Safe", "combination 1234", true);
    // Entry left the first line empty because the note is locked; it is put back here to play the
    // careless caller.
    leaky.strFirstLine = "combination 1234";
    CNoteFindModel model;
    QAbstractItemModelTester tester(&model);
    model.SetEntries({leaky});
    model.SetQuery("1234");
    QCOMPARE(model.rowCount(), 0);
    model.SetQuery("safe");
    QCOMPARE(model.rowCount(), 1);
    for (int column = 0; column < model.columnCount(); ++column) {
        const QString shown = model.index(0, column).data().toString();
        QVERIFY2(!shown.contains("1234"), qPrintable(shown));
    }
    QCOMPARE(model.index(0, CNoteFindModel::ColText).data().toString(), QString());
    QCOMPARE(model.index(0, CNoteFindModel::ColState).data().toString(), QString("locked"));
}

// Notes made, changed and gone while a query stands: the list shows what matches now,
// the latest change first.
void TestNoteIndex::followsChanges()
{
    CNoteFindModel model;
    QAbstractItemModelTester tester(&model);
    model.SetEntries(Fixture());
    model.SetQuery("eggs");
    QCOMPARE(Keys(model.Index()), (QList<quintptr>{5, 1}));

    SNoteEntry changed = Entry(3, "Meeting", "bring eggs", false, 0);
    SNoteEntry made = Entry(6, "Omelette", "six eggs", false, 10);
    model.Apply({changed, made}, {5});
    // Note 3 is replaced by its key and now dates from 12:00, note 1 from 11:55 and the new note 6
    // from 11:50. Note 5 is gone, so RowOf gives -1 for it, while Count stays at 5, one made and
    // one removed.
    QCOMPARE(Keys(model.Index()), (QList<quintptr>{3, 1, 6}));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.Index().RowOf(6), 2);
    QCOMPARE(model.Index().RowOf(5), -1);
    QCOMPARE(model.Index().Count(), 5);

    // Its text changed so that it no longer matches.
    model.Apply({Entry(1, "Groceries", "milk only", false, 0)}, {});
    // Note 1 is now among the latest, but a fresh date does not keep it listed once "eggs" has
    // left its text.
    QCOMPARE(Keys(model.Index()), (QList<quintptr>{3, 6}));
}

void TestNoteIndex::stateText_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("alarm");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << false << false << false << ""
                           << "";
    QTest::newRow("reduced") << true << false << false << ""
                             << "reduced";
    // The parts come in a fixed order, joined by a comma and a space; a part that does not apply
    // leaves no separator behind.
    QTest::newRow("all") << true << true << true << "BOB"
                         << "reduced, locked, alarm 01/05/2026 12:00, from BOB";
    QTest::newRow("arrived") << false << false << false << "BOB"
                             << "from BOB";
}

void TestNoteIndex::stateText()
{
    QFETCH(bool, reduced);
    QFETCH(bool, locked);
    QFETCH(bool, alarm);
    QFETCH(QString, from);
    QFETCH(QString, text);
    SNoteEntry e;
    e.bReduced = reduced;
    e.bLocked = locked;
    e.bAlarm = alarm;
    e.strAlarmAt = alarm ? QStringLiteral("01/05/2026 12:00") : QString();
    e.strFrom = from;
    QCOMPARE(CNoteIndex::StateText(e), text);
}

// This main creates a QCoreApplication, so the index and the model must work without widgets or a
// display.
QTEST_GUILESS_MAIN(TestNoteIndex)
#include "tst_noteindex.moc"
