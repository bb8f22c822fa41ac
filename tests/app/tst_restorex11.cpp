#include "tests/support/FileStamps.h"
#include "tests/support/RecordText.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"

#include <QTest>

// The program restoring its notes on a real X display, as a user's start does.
class TestRestoreX11 : public QObject
{
    Q_OBJECT
private slots:
    void restoreComesToFrontInOrderAndWritesNothing();
};

namespace {

// Overlapping notes, each 40 pixels right of and below the one before; the moment is one
// that a rewritten record would not keep.
QString Record(int i)
{
    return CRecordText()
        .Normal(QRect(20 + 40 * i, 20 + 40 * i, 230, 150))
        .Title(QStringLiteral("Note %1").arg(i))
        .Moment(1234567)
        .Text();
}

QString Focus(const CXDisplay& display)
{
    return QString::fromLatin1(display.Tool({"getwindowfocus"}).trimmed());
}

} // namespace

void TestRestoreX11::restoreComesToFrontInOrderAndWritesNothing()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    const int count = 5;
    // Every note but the last has its text file; the last was stored without one.
    for (int i = 0; i < count; ++i) {
        program.Store(10 + i, Record(i));
        if (i < count - 1)
            QVERIFY(program.StoreText(10 + i, QStringLiteral("Text of note %1").arg(i)));
    }
    const QMap<QString, QString> files = FileStamps(program.Env().NoteDir());
    QCOMPARE(files.size(), count - 1);
    QVERIFY(program.Start(count));

    // The search lists windows from the bottom of the stack to the top: each note came to
    // the front as it was made, so they stack in the order of the store.
    const QStringList notes = display.Notes();
    QCOMPARE(notes.size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(display.Geometry(notes[i]).topLeft(), QPoint(20 + 40 * i, 20 + 40 * i));
    // The last one made has the keyboard.
    QTRY_COMPARE(Focus(display), notes.last());

    // Click through the notes, into the part of each text that the next note leaves
    // uncovered: each one loses the activation to the next and saves itself.
    for (int i = 0; i < count; ++i) {
        display.Click(program.ClientPoint(notes[i], QPoint(30, 30)));
        QTRY_COMPARE(Focus(display), notes[i]);
    }

    // The end of the session saves every note once more. Nothing changed, so nothing was
    // written: not the records, not the texts, and the note stored without a text file
    // still has none.
    QVERIFY(program.Stop());
    for (int i = 0; i < count; ++i)
        QCOMPARE(program.Record(10 + i).join(','), Record(i));
    QCOMPARE(FileStamps(program.Env().NoteDir()), files);
}

X_SCENARIO_GUILESS_MAIN(TestRestoreX11)
#include "tst_restorex11.moc"
