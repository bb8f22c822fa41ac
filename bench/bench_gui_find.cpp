// The find window of a program with 2 000 notes, offscreen: how long it takes to open the
// first time (every note's text gathered), and each keystroke typed into its field, the
// list filtered, the view reset and painted, beside the floor of a plain case-blind
// QString::contains scan of the same titles and texts. Ends with the ratio line.
//
//   build/bench/bench_gui_find [notes] [reduced]   (default 2000 normal notes)
//
// "reduced" stores every note reduced: their texts are then read from their files.

#include "app/WndFind.h"
#include "SteppedNotes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/NoteTestKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList kWords = {"meeting", "budget",   "call",    "Anne",    "Bob",    "groceries",
                            "milk",    "report",   "Tuesday", "invoice", "train",  "ticket",
                            "doctor",  "birthday", "cake",    "project", "review", "deadline"};

QString TextOf(int i)
{
    QString text;
    const int count = 40 + (i * 37) % 300;
    for (int w = 0; w < count; ++w)
        text += kWords[(i * 7 + w * 13) % kWords.size()] +
                ((w % 12 == 11) ? QStringLiteral("\n") : QStringLiteral(" "));
    return text;
}

// Keeps the floor's count from being optimised away.
volatile int g_nSink = 0;

double Median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? atoi(argv[1]) : 2000;
    const bool reduced = argc > 2 && QByteArray(argv[2]) == "reduced";

    CNoteTestKit kit;
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        QString record = SteppedNoteRecord(i);
        if (reduced)
            record.replace(QStringLiteral(",0,0,1,"), QStringLiteral(",0,1,1,"));
        kit.StoreRecord(10 + i, record);
        texts << TextOf(i);
        PutNoteText(CNoteRecord::TextFilePath(kit.m_env.NoteDir(), int16_t(10 + i)), texts.last());
    }
    if (!kit.Start())
        return 1;
    kit.StartUpTick();
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    kit.m_pMain->ShowFindWindow();
    CWndFind* find = kit.m_pMain->m_pWndFind;
    QApplication::processEvents();
    const double openMs = clock.nsecsElapsed() / 1e6;

    // Keystrokes: words typed and erased, so that some narrow and some widen the list.
    const QString typed = QStringLiteral("birthday cake");
    QList<double> strokes;
    const auto stroke = [&](const std::function<void()>& key) {
        QElapsedTimer t;
        t.start();
        key();
        find->List()->viewport()->repaint();
        QApplication::processEvents();
        strokes << t.nsecsElapsed() / 1e6;
    };
    for (int round = 0; round < 5; ++round) {
        for (QChar c : typed)
            stroke([&] { QTest::keyClick(find->windowHandle(), c.toLatin1()); });
        for (qsizetype n = 0; n < typed.size(); ++n)
            stroke([&] { QTest::keyClick(find->windowHandle(), Qt::Key_Backspace); });
    }

    // The floor: the same queries looked for with a plain contains in the same texts.
    QList<double> floors;
    for (int round = 0; round < 5; ++round)
        for (qsizetype n = 1; n <= typed.size() * 2; ++n) {
            const QString query = typed.left(n <= typed.size() ? n : typed.size() * 2 - n);
            QElapsedTimer t;
            t.start();
            int found = 0;
            for (int i = 0; i < count; ++i)
                found += (QStringLiteral("Note %1").arg(i).contains(query, Qt::CaseInsensitive) ||
                          texts[i].contains(query, Qt::CaseInsensitive))
                             ? 1
                             : 0;
            floors << t.nsecsElapsed() / 1e6;
            g_nSink = found;
        }

    const double median = Median(strokes);
    const double worst = *std::max_element(strokes.begin(), strokes.end());
    const double floor = Median(floors);
    std::printf("%s notes %d: first open %.1f ms; keystroke median %.2f ms, worst %.2f ms "
                "(%lld keys); contains floor median %.2f ms\n",
                reduced ? "reduced" : "normal", count, openMs, median, worst,
                static_cast<long long>(strokes.size()), floor);
    std::printf("ratio to floor: keystroke %.2fx\n", floor > 0 ? median / floor : 0.0);
    std::fflush(stdout);
    return 0;
}
