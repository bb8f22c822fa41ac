/*
 * Turns alarms and arriving notes into desktop notifications, and brings the notes of an activated
 * one to the front. An alarm is posted at once; arrivals gather in m_aArrived until a zero-delay
 * timer posts them together. Both paths end in Post, which files the notes under a new key and
 * gives that key to the notifier; activation hands it back to BringToFront. Notes are held as
 * QPointer, so one destroyed in the meantime reads as null and is passed over.
 */
#include "NoteNotices.h"

#include "exchange/UserDirectory.h"
#include "MainWindow.h"
#include "note/WndNote.h"
#include "platform/DesktopNotifier.h"

#include <QTimer>

#include <algorithm>

namespace {

// The senders one arrival notification names before it says "and others".
constexpr int kNamedSenders = 3;

QString TitleOf(const CWndNote& note)
{
    // A title of blanks only counts as none.
    const QString title = note.Record().m_strResume.trimmed();
    return title.isEmpty() ? CNoteNotices::tr("A note") : title;
}

/** The sender as the notification list names users: "BOB (Bob Stone)" when known. */
QString SenderName(CMainWindow& main, const QString& author)
{
    const QString realName = CUserDirectory(main).LookupUser(author);
    return realName.isEmpty() ? author : QStringLiteral("%1 (%2)").arg(author, realName);
}

} // namespace

CNoteNotices::CNoteNotices(CMainWindow& main) : QObject(&main), m_main(main)
{
}

CNoteNotices::~CNoteNotices() = default;

bool CNoteNotices::AreOn(const CMainWindow& main)
{
    // A missing value means on: only a stored 0 turns the notifications off.
    uint32_t value = 1;
    if (!main.Registry().QueryDword(RegKeys::Root, QLatin1String(kValueName), &value))
        return true;
    return value != 0;
}

CDesktopNotifier& CNoteNotices::Notifier()
{
    // Connected only where the notifier is made, so one activation calls BringToFront once.
    if (!m_pNotifier) {
        m_pNotifier = new CDesktopNotifier(this);
        connect(m_pNotifier, &CDesktopNotifier::Activated, this, &CNoteNotices::BringToFront);
    }
    return *m_pNotifier;
}

void CNoteNotices::AlarmRang(CWndNote& note)
{
    QString time;
    note.Record().m_dtAlarm.FormatTime(&time);
    Post(TitleOf(note), tr("Alarm at %1").arg(time), {&note}, true);
}

void CNoteNotices::NoteArrived(CWndNote& note)
{
    // A batch of arrivals makes one notification, once the batch is in.
    if (m_aArrived.isEmpty())
        QTimer::singleShot(0, this, &CNoteNotices::PostArrivals);
    m_aArrived.append(&note);
}

void CNoteNotices::PostArrivals()
{
    QList<QPointer<CWndNote>> notes;
    QStringList senders;
    // The list is emptied as it is taken: NoteArrived starts a timer only when it finds the list
    // empty, so leftovers would keep later arrivals from being told.
    for (const QPointer<CWndNote>& note : std::exchange(m_aArrived, {})) {
        if (!note || note->Record().m_bClosed || note->Record().m_bDeleted)
            continue;
        notes.append(note);
        const QString sender = SenderName(m_main, note->Record().m_strAuthor);
        if (!senders.contains(sender))
            senders.append(sender);
    }
    if (notes.isEmpty())
        return;
    if (notes.size() == 1) {
        Post(TitleOf(*notes.first()), tr("From %1").arg(senders.first()), notes, false);
        return;
    }
    // Three senders are all named; with five, the first three are followed by "and others".
    QString from = QStringList(senders.mid(0, kNamedSenders)).join(QStringLiteral(", "));
    if (senders.size() > kNamedSenders)
        from += tr(" and others");
    Post(tr("%1 notes arrived").arg(notes.size()), tr("From %1").arg(from), notes, false);
}

void CNoteNotices::Post(const QString& summary, const QString& body,
                        QList<QPointer<CWndNote>> notes, bool urgent)
{
    if (!AreOn(m_main))
        return;
    // Notifications whose notes are all gone can bring nothing any more.
    for (auto it = m_aPosted.begin(); it != m_aPosted.end();) {
        // erase already returns the next entry, so the iterator is advanced only when the entry
        // stays.
        const bool gone = std::none_of(it->cbegin(), it->cend(),
                                       [](const QPointer<CWndNote>& note) { return note; });
        it = gone ? m_aPosted.erase(it) : std::next(it);
    }
    const int key = m_nNextKey++;
    m_aPosted.insert(key, std::move(notes));
    CDesktopNotifier& notifier = Notifier();
    notifier.SetTrayIcon(m_main.m_pTrayIcon);
    notifier.Post(summary, body, key,
                  urgent ? CDesktopNotifier::Critical : CDesktopNotifier::Normal);
}

void CNoteNotices::BringToFront(int key)
{
    CWndNote* last = nullptr;
    // An unknown key gives an empty list, and nothing happens. Only the last note shown gets the
    // focus.
    for (const QPointer<CWndNote>& note : m_aPosted.value(key)) {
        if (!note || note->Record().m_bClosed || note->Record().m_bDeleted)
            continue;
        note->show();
        note->raise();
        last = note;
    }
    if (last)
        last->activateWindow();
}
