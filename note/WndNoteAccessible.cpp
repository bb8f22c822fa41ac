/*
 * Presents a note to assistive technology as a window whose first children are the painted buttons
 * of its caption strip, followed by its real child widgets. Names, states and positions are read
 * from the note's record at each request, so nothing has to be kept in step with it. Requested
 * actions become presses on the note, queued until the event loop runs again. In the other
 * direction, each paint of the note compares the buttons and the description with what was last
 * seen and announces the differences; a new title is announced through a call of its own. The
 * factory has to be installed before a note is first queried.
 */
#include "WndNoteAccessible.h"

#include "editor/RtfEdit.h"
#include "note/CaptionHitTest.h"
#include "note/WndNote.h"
#include "platform/Metrics.h"

#include <QAccessible>
#include <QEvent>
#include <QMetaObject>
#include <QStringList>
#include <QWindow>

#include <functional>

namespace {

/** Where the caption strip starts inside the window: the border of the note's state. */
int FrameOf(const CWndNote& note)
{
    // One width serves both axes, so callers add it to x and y alike. It depends on the reduced
    // state and has to be read when the point is used, not kept.
    return note.Record().m_bReduced ? SM_CXBORDER : SM_CXFRAME;
}

/** The note's title as it is read out; a note still without one is a new note. */
QString TitleOf(const CWndNote& note)
{
    return note.Record().m_strResume.isEmpty() ? CWndNoteAccessible::tr("New note")
                                               : note.Record().m_strResume;
}

/**
 * Runs a press on the note once the event loop is back: the screen reader, waiting for the
 * answer to its request, is answered first, since a press may open a dialog whose loop
 * would hold that answer until it closes. Nothing runs when the note went meanwhile.
 */
void PressLater(CWndNote* note, std::function<void(CWndNote&)> press)
{
    // The note is the context object of the queued call: Qt drops the call when the note is
    // destroyed first, so the captured pointer is not used after that.
    QMetaObject::invokeMethod(
        note, [note, press = std::move(press)] { press(*note); }, Qt::QueuedConnection);
}

/** The right button at a client point of the note's strip or text, in its state then. */
void RightPressLater(CWndNote* note, QPoint client)
{
    // The border is added inside the queued call because the note may be reduced or enlarged
    // between the request and the press, and RightPressAt expects a window point that includes the
    // border.
    PressLater(note, [client](CWndNote& n) {
        const int frame = FrameOf(n);
        n.RightPressAt(client + QPoint(frame, frame));
    });
}

/** One button of a note's caption strip, which the note paints rather than a widget. */
class CCaptionButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
    // The class is no QObject, so this supplies tr(), with the class name as translation context.
    // The names of the right button's actions are translated under CWndNoteAccessible instead.
    Q_DECLARE_TR_FUNCTIONS(CCaptionButtonAccessible)
public:
    CCaptionButtonAccessible(CWndNote* note, int slot) : m_pNote(note), m_nSlot(slot) {}

    // The private helpers below use the note without checking it, so each public method that
    // reaches them tests the pointer first.
    bool isValid() const override { return !m_pNote.isNull(); }
    // No object stands behind a painted button, so Qt cannot find this interface through one;
    // CWndNoteAccessible::Slot registers it explicitly.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pNote ? m_pNote->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_pNote ? QAccessible::queryAccessibleInterface(m_pNote.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::Button; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_pNote)
            return QString();
        if (t == QAccessible::Name)
            return Name();
        if (t == QAccessible::Description)
            return Description();
        return QString();
    }

    // Screen rectangle of the slot. Slot 2 starts at x = frame + 40, y = frame in the window and
    // is 20 by 19 pixels. A slot that is not drawn gives an empty rectangle, which contains no
    // point, so childAt passes over it.
    QRect rect() const override
    {
        if (!m_pNote || !IsShown())
            return QRect();
        const int frame = FrameOf(*m_pNote);
        const QPoint corner(frame + CWndNote::BUTTON_WIDTH * m_nSlot, frame);
        return QRect(m_pNote->mapToGlobal(corner),
                     QSize(CWndNote::BUTTON_WIDTH, CWndNote::STRIP_HEIGHT));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!m_pNote) {
            s.invalid = true;
            return s;
        }
        // A hidden button stays in the list of children and is only marked, which keeps child
        // indexes the same in both states of the note.
        if (!IsShown() || !m_pNote->isVisible()) {
            s.invisible = true;
            s.offscreen = true;
        }
        // A temporary note, or one showing a bottom button, only repaints on a press.
        if (m_pNote->IgnoresPresses())
            s.disabled = true;
        // The stroke button is the one that toggles: it is reported as checked while the title is
        // struck through.
        if (m_nSlot == CCaptionHitTest::SLOT_STROKE) {
            s.checkable = true;
            s.checked = m_pNote->Record().m_bStroked != 0;
        }
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is the second base class, so the cast moves the pointer to that
        // part of the object. Returning this unconverted as void* would hand the caller the wrong
        // base.
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        // A reduced note offers the press on its first slot alone. In the normal state the send,
        // information and close slots add the right button's command after the press.
        if (!m_pNote || !IsShown())
            return {};
        QStringList names{pressAction()};
        if (const QString second = SecondAction(); !second.isEmpty())
            names << second;
        return names;
    }

    QString localizedActionName(const QString& name) const override
    {
        // Qt translates its own press action. The other names are English source texts that double
        // as keys, and are looked up in the context in which they were marked for translation.
        return name == pressAction() ? QAccessibleActionInterface::localizedActionName(name)
                                     : CWndNoteAccessible::tr(name.toUtf8().constData());
    }

    QString localizedActionDescription(const QString& name) const override
    {
        if (name == pressAction())
            return Description();
        if (name == CWndNoteAccessible::NotificationsAction())
            return tr("Shows or hides the list of receipts and read notifications");
        if (name == CWndNoteAccessible::ConfigurationAction())
            return tr("Opens the general configuration");
        if (name == CWndNoteAccessible::StopAction())
            return tr("Stops Plumtak, after a question");
        return QString();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Queues the press that the action stands for. The press action goes through PressSlot; any
    // other name is a right press in the middle of the slot, for slot 2 at client point (50, 9):
    // 20 * 2 + 10 and 19 / 2, rounded down.
    void doAction(const QString& name) override
    {
        // The name is checked against the current list, so a name read before the note was
        // reduced, or one belonging to another slot, does nothing.
        if (!m_pNote || !actionNames().contains(name))
            return;
        if (name == pressAction()) {
            // The slot number is copied into the call, which therefore does not depend on this
            // interface still existing when it runs.
            PressLater(m_pNote, [slot = m_nSlot](CWndNote& note) { note.PressSlot(slot); });
            return;
        }
        // The right button's command on this slot, as a right click in its middle runs it.
        RightPressLater(m_pNote,
                        QPoint(CWndNote::BUTTON_WIDTH * m_nSlot + CWndNote::BUTTON_WIDTH / 2,
                               CWndNote::STRIP_HEIGHT / 2));
    }

private:
    /** In the reduced state only the first slot is drawn; the others are the title. */
    bool IsShown() const
    {
        return m_nSlot == CCaptionHitTest::SLOT_REDUCE || !m_pNote->Record().m_bReduced;
    }

    /** The command of the right button on this slot; empty for none. */
    QString SecondAction() const
    {
        // The first slot, the only one drawn in a reduced note, has no right button command, so no
        // slot offers one in that state.
        if (m_pNote->Record().m_bReduced)
            return QString();
        switch (m_nSlot) {
        case CCaptionHitTest::SLOT_SEND:
            return CWndNoteAccessible::NotificationsAction();
        case CCaptionHitTest::SLOT_INFO:
            return CWndNoteAccessible::ConfigurationAction();
        case CCaptionHitTest::SLOT_CLOSE:
            return CWndNoteAccessible::StopAction();
        default:
            return QString();
        }
    }

    /** What a press does, as the button is named. */
    QString Name() const
    {
        switch (m_nSlot) {
        case CCaptionHitTest::SLOT_REDUCE:
            // The lock comes before the reduced state: a locked note reads "Unlock" whether it is
            // reduced or not. This is the one button whose name changes, and the watcher announces
            // it.
            if (m_pNote->Record().m_bConfidential)
                return tr("Unlock");
            return m_pNote->Record().m_bReduced ? tr("Enlarge") : tr("Reduce");
        case CCaptionHitTest::SLOT_ALARM:
            return tr("Alarm");
        case CCaptionHitTest::SLOT_SEND:
            return tr("Send");
        case CCaptionHitTest::SLOT_STROKE:
            return tr("Done");
        case CCaptionHitTest::SLOT_INFO:
            return tr("Information");
        case CCaptionHitTest::SLOT_CLOSE:
            return tr("Delete");
        default:
            return QString();
        }
    }

    QString Description() const
    {
        // On a locked note every press on the strip asks for the code first.
        if (m_pNote->Record().m_bConfidential && !m_pNote->Record().m_bReduced)
            return tr("The note is locked: asks for your personal code and shows its text");
        switch (m_nSlot) {
        case CCaptionHitTest::SLOT_REDUCE:
            // A locked note in the normal state has already returned above, so a locked note here
            // is a reduced one, and giving the code enlarges it.
            if (m_pNote->Record().m_bConfidential)
                return tr("The note is locked: asks for your personal code and enlarges it");
            return m_pNote->Record().m_bReduced ? tr("Shows the whole note")
                                                : tr("Reduces the note to its title");
        case CCaptionHitTest::SLOT_ALARM:
            return m_pNote->Record().m_bAlarmOn ? tr("The alarm is on: opens its settings")
                                                : tr("Opens the alarm settings");
        case CCaptionHitTest::SLOT_SEND:
            return tr("Sends the note to other users");
        case CCaptionHitTest::SLOT_STROKE:
            return m_pNote->Record().m_bStroked ? tr("Takes the stroke off the title")
                                                : tr("Strikes the title through");
        case CCaptionHitTest::SLOT_INFO:
            return tr("Shows who wrote the note, when, and where its text is kept");
        case CCaptionHitTest::SLOT_CLOSE:
            return tr("Deletes the note, after a question");
        default:
            return QString();
        }
    }

    // Becomes null when the note is destroyed, which turns this interface invalid instead of
    // leaving it with a dangling pointer.
    QPointer<CWndNote> m_pNote;
    int m_nSlot;
};

/**
 * Tells assistive technology when what it read of a note's caption buttons changed, so
 * that a screen reader that keeps names and states hears of it: the note repaints its
 * strip whenever its state changes (reduced, locked, struck through, a bottom button, a
 * temporary display), and each paint compares the buttons with what they were.
 */
class CCaptionWatcher : public QObject
{
public:
    // The watcher is a child of the note and is deleted with it, so its plain pointer to the note
    // does not outlive the note.
    explicit CCaptionWatcher(CWndNote* note) : QObject(note), m_pNote(note)
    {
        note->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The comparison is skipped while no assistive technology is in use. The filter runs
        // before the note handles the paint and returns false, so the painting goes on as usual.
        if (watched == m_pNote && event->type() == QEvent::Paint && QAccessible::isActive())
            Compare();
        return false;
    }

private:
    struct SSeen
    {
        QString strName;
        QAccessible::State state;
    };

    // Compares each button, then the note's description, with the values of the previous paint.
    // The first pass only records them, as there is nothing to compare with. Striking a title
    // through, for example, changes the checked state of the stroke button and adds "done" to the
    // description, so two events are sent.
    void Compare()
    {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_pNote);
        if (!window)
            return;
        for (int slot = 0; slot < CCaptionHitTest::SLOT_COUNT; ++slot) {
            // Indexes below SLOT_COUNT are the caption buttons; asking for one creates it if
            // necessary, so the result is not null here.
            QAccessibleInterface* button = window->child(slot);
            const SSeen now{button->text(QAccessible::Name), button->state()};
            SSeen& before = m_aSeen[slot];
            if (m_bSeen && now.strName != before.strName) {
                QAccessibleEvent renamed(button, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&renamed);
            }
            // The bits set here say which states changed, not their new values; a client reads
            // those from the button itself. Offscreen is left out because it is set together with
            // invisible.
            QAccessible::State changed;
            changed.invisible = now.state.invisible != before.state.invisible;
            changed.disabled = now.state.disabled != before.state.disabled;
            changed.checked = now.state.checked != before.state.checked;
            if (m_bSeen && (changed.invisible || changed.disabled || changed.checked)) {
                QAccessibleStateChangeEvent stateChanged(button, changed);
                QAccessible::updateAccessibility(&stateChanged);
            }
            before = now;
        }
        const QString description = window->text(QAccessible::Description);
        if (m_bSeen && description != m_strDescription) {
            QAccessibleEvent described(m_pNote, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&described);
        }
        m_strDescription = description;
        m_bSeen = true;
    }

    CWndNote* m_pNote;
    SSeen m_aSeen[CCaptionHitTest::SLOT_COUNT];
    QString m_strDescription;
    bool m_bSeen = false;
};

QAccessibleInterface* NoteFactory(const QString& className, QObject* object)
{
    // Qt asks with the class names of an object, from its own class upwards. Null for other names
    // lets it go on to other factories and base classes.
    if (className != QLatin1String("CWndNote"))
        return nullptr;
    if (auto* note = qobject_cast<CWndNote*>(object))
        return new CWndNoteAccessible(note);
    return nullptr;
}

} // namespace

CWndNoteAccessible::CWndNoteAccessible(CWndNote* note)
    : QAccessibleWidget(note, QAccessible::Window)
{
    // Not a leak: the watcher makes itself a child of the note, which deletes it.
    new CCaptionWatcher(note);
}

CWndNoteAccessible::~CWndNoteAccessible()
{
    // The buttons have no object whose destruction would remove them from Qt's registry, so they
    // are unregistered and deleted here. Slots that were never asked for are still null.
    for (QAccessibleInterface* slot : m_aSlots)
        if (slot)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(slot));
}

void CWndNoteAccessible::Install()
{
    // The static initialiser runs once, so repeated calls install a single factory. A note queried
    // before the first call would keep the generic interface Qt had cached for it.
    static const bool installed = [] {
        QAccessible::installFactory(&NoteFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The new title must already be in the record, since both names are read from it. The watcher does
// not compare titles, so a change that skips this call is not announced.
void CWndNoteAccessible::TitleChanged(CWndNote& note)
{
    // The text area carries the note's title as its own name. A note may have no text child yet,
    // as when it was created reduced.
    if (note.m_pTextChild)
        note.m_pTextChild->setAccessibleName(TitleOf(note));
    QAccessibleEvent event(&note, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString CWndNoteAccessible::RenameAction()
{
    // The untranslated text is the action's key, compared as it stands in doAction. The macro only
    // marks it for translation, so the text and its context must match what localizedActionName
    // looks up.
    return QString::fromLatin1(QT_TRANSLATE_NOOP("CWndNoteAccessible", "Change the title"));
}

QString CWndNoteAccessible::BackgroundAction()
{
    return QString::fromLatin1(QT_TRANSLATE_NOOP("CWndNoteAccessible", "Select the background"));
}

QString CWndNoteAccessible::NotificationsAction()
{
    return QString::fromLatin1(
        QT_TRANSLATE_NOOP("CWndNoteAccessible", "Show or hide the notifications"));
}

QString CWndNoteAccessible::ConfigurationAction()
{
    return QString::fromLatin1(QT_TRANSLATE_NOOP("CWndNoteAccessible", "Configuration"));
}

QString CWndNoteAccessible::StopAction()
{
    return QString::fromLatin1(QT_TRANSLATE_NOOP("CWndNoteAccessible", "Stop Plumtak"));
}

CWndNote* CWndNoteAccessible::Note() const
{
    // The cast holds because the constructor accepts nothing but a CWndNote.
    return static_cast<CWndNote*>(widget());
}

// Creates a button on first request and returns the same one afterwards, so clients see a stable
// identity. The slot must lie between 0 and SLOT_COUNT - 1; callers ensure it, as it is not
// checked here.
QAccessibleInterface* CWndNoteAccessible::Slot(int slot) const
{
    if (!m_aSlots[slot]) {
        m_aSlots[slot] = new CCaptionButtonAccessible(Note(), slot);
        QAccessible::registerAccessibleInterface(m_aSlots[slot]);
    }
    return m_aSlots[slot];
}

QString CWndNoteAccessible::text(QAccessible::Text t) const
{
    const CWndNote* note = Note();
    if (t == QAccessible::Name)
        return TitleOf(*note);
    // Lists the states that apply, in a fixed order: a reduced note with a lock gives "reduced,
    // locked", a note with none of them an empty text. The watcher compares this text to notice
    // changes.
    if (t == QAccessible::Description) {
        QStringList states;
        if (note->Record().m_bReduced)
            states << tr("reduced");
        if (note->Record().m_bConfidential)
            states << tr("locked");
        if (note->Record().m_bStroked)
            states << tr("done");
        if (note->Record().m_bAlarmOn)
            states << tr("alarm on");
        return states.join(QStringLiteral(", "));
    }
    return QAccessibleWidget::text(t);
}

int CWndNoteAccessible::childCount() const
{
    return CCaptionHitTest::SLOT_COUNT + QAccessibleWidget::childCount();
}

QAccessibleInterface* CWndNoteAccessible::child(int index) const
{
    if (index < 0)
        return nullptr;
    if (index < CCaptionHitTest::SLOT_COUNT)
        return Slot(index);
    // Widget children follow the buttons, so index SLOT_COUNT is the first widget. childCount and
    // indexOfChild use the same offset and must change together with this.
    return QAccessibleWidget::child(index - CCaptionHitTest::SLOT_COUNT);
}

int CWndNoteAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    for (int slot = 0; slot < CCaptionHitTest::SLOT_COUNT; ++slot)
        if (child && child == m_aSlots[slot])
            return slot;
    // Not found stays -1; adding the offset to it would name the last caption button.
    const int index = QAccessibleWidget::indexOfChild(child);
    return index < 0 ? -1 : index + CCaptionHitTest::SLOT_COUNT;
}

QAccessibleInterface* CWndNoteAccessible::childAt(int x, int y) const
{
    // The buttons are tried first because the strip is painted by the note itself, and a search
    // among child widgets would find nothing there.
    for (int slot = 0; slot < CCaptionHitTest::SLOT_COUNT; ++slot) {
        QAccessibleInterface* button = Slot(slot);
        if (button->rect().contains(x, y))
            return button;
    }
    return QAccessibleWidget::childAt(x, y);
}

QStringList CWndNoteAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    names << RenameAction();
    // A reduced note shows no text area for the right press to land on, so the background is not
    // offered.
    if (!Note()->Record().m_bReduced)
        names << BackgroundAction();
    return names;
}

QString CWndNoteAccessible::localizedActionName(const QString& name) const
{
    if (name == RenameAction() || name == BackgroundAction())
        return tr(name.toUtf8().constData());
    return QAccessibleWidget::localizedActionName(name);
}

QString CWndNoteAccessible::localizedActionDescription(const QString& name) const
{
    if (name == RenameAction())
        return tr("Asks for a new title");
    if (name == BackgroundAction())
        return tr("Opens the background dialog");
    return QAccessibleWidget::localizedActionDescription(name);
}

// Both own actions are carried out as right presses at client points. Changing the title presses
// at (126, 9) in the normal state and (25, 9) when reduced; selecting the background presses at
// (1, 21), just below the strip of 19 pixels.
void CWndNoteAccessible::doAction(const QString& name)
{
    CWndNote* note = Note();
    if (name == RenameAction()) {
        // The right button on the title area, just right of where the title starts.
        const int titleX =
            note->Record().m_bReduced ? CWndNote::TITLE_X_REDUCED : CWndNote::TITLE_X_NORMAL;
        RightPressLater(note, QPoint(titleX + 1, CWndNote::STRIP_HEIGHT / 2));
    } else if (name == BackgroundAction() && !note->Record().m_bReduced) {
        // The right button on the text area, below the strip.
        RightPressLater(note, QPoint(1, CWndNote::STRIP_HEIGHT + 2));
    } else {
        // Qt's own widget actions end here, and so does a background request for a note that has
        // been reduced since its actions were listed.
        QAccessibleWidget::doAction(name);
    }
}
