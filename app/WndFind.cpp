/*
 * Keeps a searchable list of the open notes by polling them. Follow compares a small stamp of each
 * note with the one stored under the note's address, and hands only the differences to the model,
 * which holds the query. Showing the window starts the timer that repeats this, and hiding it
 * stops the timer; Open and ShowChosen also call Follow first, so they work on current rows.
 * Addresses serve purely as keys: ShowChosen compares them with the main window's notes and never
 * turns one back into a pointer.
 */
#include "WndFind.h"

#include "editor/NoteTextFile.h"
#include "editor/RtfEdit.h"
#include "MainWindow.h"
#include "note/WndNote.h"
#include "platform/PrivateFile.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// The text of a note that has no text child yet (reduced since the start): read from its
// file, as the note itself would.
QString StoredText(const QString& path, const QString& readerName)
{
    QFile file;
    QTextDocument doc;
    // A file that cannot be opened or loaded gives an empty text, so the note still gets its entry
    // and can be found by title.
    if (!PrivateFile::OpenForReading(path, &file).Ok() ||
        !NoteTextFile::Load(file, readerName, NoteTextFile::NoteStorage, &doc))
        return {};
    return doc.toPlainText();
}

// Who sent the note: an arrived note keeps its sender as its author, one of the user's
// own has the program's own mark there.
QString SenderOf(const CWndNote& note)
{
    const QString author = note.Record().m_strAuthor.trimmed();
    return author == QLatin1String("you !") ? QString() : author;
}

QString FirstLine(const QString& text)
{
    // Splits into views and copies only the line returned. "\n  \n Buy milk \nEggs" gives "Buy
    // milk"; a text of blank lines gives an empty string, and a long line is cut at 200
    // characters.
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            return trimmed.left(200).toString();
    }
    return {};
}

} // namespace

CWndFind::CWndFind(CMainWindow& mainWindow) : QWidget(nullptr, Qt::Window), m_mainWindow(mainWindow)
{
    setWindowTitle(tr("Find a note"));
    // Closing this window must not count as closing the program's last window, which could end the
    // event loop.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_pField = new QLineEdit(this);
    m_pField->setPlaceholderText(tr("Title or text"));
    m_pField->setClearButtonEnabled(true);
    m_pField->setAccessibleName(tr("Find"));
    auto* label = new QLabel(tr("&Find:"), this);
    label->setBuddy(m_pField);

    m_pList = new QTableView(this);
    m_pList->setModel(&m_model);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setShowGrid(false);
    m_pList->setWordWrap(false);
    m_pList->verticalHeader()->hide();
    // Rows of one height: the view never measures 2 000 rows to lay them out.
    m_pList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pList->horizontalHeader()->setStretchLastSection(true);
    m_pList->setColumnWidth(CNoteFindModel::ColTitle, 160);
    m_pList->setColumnWidth(CNoteFindModel::ColText, 220);
    m_pList->setColumnWidth(CNoteFindModel::ColState, 140);
    m_pList->setAccessibleName(tr("Notes found"));
    // One filter serves both widgets and sees their keys before they do: Enter works from either,
    // and the arrows typed in the field reach the list.
    m_pList->installEventFilter(this);
    m_pField->installEventFilter(this);

    m_pShow = new QPushButton(tr("&Show"), this);
    m_pShow->setDefault(true);
    m_pEnlarge = new QPushButton(tr("Show &enlarged"), this);
    auto* close = new QPushButton(tr("Close"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_pField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pShow);
    buttons->addWidget(m_pEnlarge);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pList);
    layout->addLayout(buttons);
    resize(640, 360);

    connect(m_pField, &QLineEdit::textChanged, this, &CWndFind::Filter);
    connect(m_pList, &QAbstractItemView::activated, this, [this] { ShowChosen(false); });
    connect(m_pShow, &QPushButton::clicked, this, [this] { ShowChosen(false); });
    connect(m_pEnlarge, &QPushButton::clicked, this, [this] { ShowChosen(true); });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    connect(&m_followTimer, &QTimer::timeout, this, &CWndFind::Follow);
    m_followTimer.setInterval(kFollowMs);
}

void CWndFind::Open(const QString& text)
{
    // Comes before the filtering, so the query runs over the notes as they are now.
    Follow();
    m_pField->setText(text);
    // setText signals only when the text differs, so this call covers reopening with the same
    // text. After a signal, Filter normally finds the query already set and returns.
    Filter(text);
    show();
    raise();
    activateWindow();
    m_pField->setFocus();
    m_pField->selectAll();
}

// Must stay cheap, as it runs for every open note at each look. A value EntryOf shows but the
// stamp lacks would not refresh the list when it alone changes.
CWndFind::SStamp CWndFind::StampOf(const CWndNote& note)
{
    SStamp stamp;
    stamp.nId = note.Record().m_nId;
    stamp.strTitle = note.Record().m_strResume;
    stamp.bReduced = note.Record().m_bReduced != 0;
    stamp.bLocked = note.Record().m_bConfidential != 0;
    stamp.bAlarm = note.Record().m_bAlarmOn != 0;
    // Stays 0 while the alarm is off, so a new time on a switched-off alarm does not count as a
    // change.
    int64_t alarm = 0;
    if (stamp.bAlarm)
        note.Record().m_dtAlarm.GetSecondsQuickly(&alarm);
    stamp.nAlarm = alarm;
    stamp.strFrom = SenderOf(note);
    // The document's revision stands in for its text, which saves converting and comparing the
    // whole text each time. When a text child appears, -1 gives way to its revision and the entry
    // is rebuilt.
    stamp.nRevision = note.m_pTextChild ? note.m_pTextChild->document()->revision() : -1;
    return stamp;
}

SNoteEntry CWndFind::EntryOf(const CWndNote& note, const QString& readerName)
{
    SNoteEntry entry;
    entry.key = reinterpret_cast<quintptr>(&note);
    entry.nId = note.Record().m_nId;
    entry.strTitle = note.Record().m_strResume;
    entry.bReduced = note.Record().m_bReduced != 0;
    entry.bLocked = note.Record().m_bConfidential != 0;
    entry.bAlarm = note.Record().m_bAlarmOn != 0;
    if (entry.bAlarm)
        note.Record().m_dtAlarm.FormatDateTime(&entry.strAlarmAt);
    entry.strFrom = SenderOf(note);
    // A locked note's text is never read for the list: it is found by its title only.
    if (!entry.bLocked) {
        // The live document comes first, as it may hold typing that is not yet in the file.
        entry.strText = note.m_pTextChild ? note.m_pTextChild->document()->toPlainText()
                                          : StoredText(note.Record().m_strTextPath, readerName);
        entry.strFirstLine = FirstLine(entry.strText);
    }
    return entry;
}

void CWndFind::Follow()
{
    QList<SNoteEntry> changed;
    QSet<quintptr> present;
    const QDateTime now = QDateTime::currentDateTime();
    for (const CWndNote* note : std::as_const(m_mainWindow.m_aNotes)) {
        // A closed or deleted note is left out of present, so its row goes even while its object
        // still exists.
        if (!note || note->Record().m_bDeleted || note->Record().m_bClosed)
            continue;
        const auto key = reinterpret_cast<quintptr>(note);
        present.insert(key);
        const SStamp stamp = StampOf(*note);
        const auto it = m_aStamps.constFind(key);
        if (it != m_aStamps.constEnd() && *it == stamp)
            continue;
        SNoteEntry entry = EntryOf(*note, m_mainWindow.m_strYourName);
        if (it == m_aStamps.constEnd()) {
            // First seen: it last changed when its text was last saved.
            const QFileInfo info(note->Record().m_strTextPath);
            entry.dtChanged = info.exists() ? info.lastModified() : now;
        } else {
            entry.dtChanged = now;
        }
        // Comes after the last use of it, because inserting into the hash may invalidate that
        // iterator.
        m_aStamps.insert(key, stamp);
        changed.append(std::move(entry));
    }
    QList<quintptr> gone;
    // Stamps whose note was not met above are dropped. With A, B and C stored and only A and C
    // present, gone becomes B alone. erase() already returns the next position, so only the kept
    // branch advances.
    for (auto it = m_aStamps.begin(); it != m_aStamps.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        gone.append(it.key());
        it = m_aStamps.erase(it);
    }
    if (changed.isEmpty() && gone.isEmpty())
        return;
    // The row chosen stays chosen while the list changes around it.
    const QModelIndex current = m_pList->currentIndex();
    // Remembers the note's key, not its row number, since applying changes can move rows. 0 means
    // no choice, as no note has a null address.
    const quintptr chosen =
        current.isValid() ? current.data(CNoteFindModel::KeyRole).value<quintptr>() : 0;
    m_model.Apply(changed, gone);
    const qsizetype row = chosen ? m_model.Index().RowOf(chosen) : -1;
    if (row >= 0)
        m_pList->setCurrentIndex(m_model.index(int(row), 0));
    SelectFirstIfNone();
}

void CWndFind::Filter(const QString& text)
{
    // Leaves the rows and the choice alone when the query is unchanged, unless the index counts
    // nothing.
    if (text == m_model.Index().Query() && m_model.Index().Count() > 0)
        return;
    m_model.SetQuery(text);
    SelectFirstIfNone();
}

// Runs after each change of the rows or the query, so that Enter has a row to act on and the
// buttons are enabled only while there are rows.
void CWndFind::SelectFirstIfNone()
{
    if (!m_pList->currentIndex().isValid() && m_model.rowCount() > 0)
        m_pList->setCurrentIndex(m_model.index(0, 0));
    m_pShow->setEnabled(m_model.rowCount() > 0);
    m_pEnlarge->setEnabled(m_model.rowCount() > 0);
}

bool CWndFind::ShowChosen(bool enlarge)
{
    // Drops the rows of notes that went since the last tick before the current row is read.
    Follow();
    if (m_model.rowCount() == 0)
        return false;
    QModelIndex current = m_pList->currentIndex();
    if (!current.isValid())
        current = m_model.index(0, 0);
    const auto key = current.data(CNoteFindModel::KeyRole).value<quintptr>();
    CWndNote* note = nullptr;
    // Only addresses are compared, so a key whose note is no longer listed finds nothing and is
    // never dereferenced.
    for (CWndNote* candidate : std::as_const(m_mainWindow.m_aNotes))
        if (reinterpret_cast<quintptr>(candidate) == key)
            note = candidate;
    if (!note || note->Record().m_bDeleted || note->Record().m_bClosed)
        return false;
    // Enlarged only on request: a reduced note otherwise comes forward as it is. A locked
    // one asks for the code on its way, as its own command does.
    if (enlarge && note->Record().m_bReduced)
        note->ToggleReduced(Qt::NoModifier);
    note->show();
    note->raise();
    note->activateWindow();
    // Without a visible text child the note window itself takes the keyboard.
    if (note->m_pTextChild && note->m_pTextChild->isVisible())
        note->m_pTextChild->setFocus(Qt::OtherFocusReason);
    else
        note->setFocus(Qt::OtherFocusReason);
    return true;
}

bool CWndFind::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter also enlarges a reduced note.
        ShowChosen((key->modifiers() & Qt::ControlModifier) != 0);
        // Consumes the key; otherwise the table could also emit activated for it and show the note
        // a second time.
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The arrows move through the list while the typing goes on in the field.
        if (watched == m_pField) {
            // The list has this same filter, so the copy passes through here again. There watched
            // is the list, the case breaks, and the table handles the key itself. sendEvent
            // returns only after delivery, so a local object is enough.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(m_pList, &copy);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CWndFind::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Hides instead of destroying, so the stamps and the model are kept for the next Open.
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CWndFind::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Looks at once; the timer's first tick comes only after a full interval of 400 ms.
    Follow();
    m_followTimer.start();
}

void CWndFind::hideEvent(QHideEvent* event)
{
    // No notes are polled while the window is hidden; the next showEvent catches up.
    m_followTimer.stop();
    QWidget::hideEvent(event);
}
