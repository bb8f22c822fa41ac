#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <functional>

// The program on a real X display as a screen reader reaches it: over the accessibility
// bus of AT-SPI, in a private session bus. The note is found by its title, renamed and its
// caption buttons pressed through their actions, and what they did is read from the saved
// record after the stop.
class TestAccessibilityX11 : public QObject
{
    Q_OBJECT
private slots:
    void noteOverTheAccessibilityBus();
};

namespace {

const char* const kLauncher = "/usr/libexec/at-spi-bus-launcher";
const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");
const QString kAction = QStringLiteral("org.a11y.atspi.Action");

/** An element of the accessibility tree: the bus name of its program and its path. */
struct SNode
{
    QString strService;
    QString strPath;
};

/** The name changes the program tells over the accessibility bus: the paths they come from. */
class CNameChanges : public QObject
{
    Q_OBJECT
public:
    QStringList m_aPaths;

public slots:
    void OnPropertyChange(const QDBusMessage& message)
    {
        if (message.arguments().value(0).toString() == QLatin1String("accessible-name"))
            m_aPaths << message.path();
    }
};

/**
 * A private session bus (dbus-daemon) for one program, with the accessibility bus that
 * AT-SPI's launcher starts on it on demand. Address() is empty when either is missing.
 */
class CAtspiSession
{
public:
    explicit CAtspiSession(const QProcessEnvironment& env)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !QFileInfo(QString::fromLatin1(kLauncher)).isExecutable())
            return;
        m_daemon.setProcessEnvironment(env);
        // It and the buses it starts complain of the file limit a container keeps.
        m_daemon.setStandardErrorFile(QProcess::nullDevice());
        m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted())
            return;
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(10000)) {
        }
        const QString session = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (session.isEmpty())
            return;
        QDBusConnection bus = QDBusConnection::connectToBus(session, QStringLiteral("session"));
        const QDBusMessage reply =
            bus.call(QDBusMessage::createMethodCall(
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                     QDBus::Block, 20000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        m_strSession = session;
        m_strAccessibility = reply.arguments().first().toString();
    }
    ~CAtspiSession()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("accessibility"));
        QDBusConnection::disconnectFromBus(QStringLiteral("session"));
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            m_daemon.waitForFinished(5000);
        }
    }
    CAtspiSession(const CAtspiSession&) = delete;
    CAtspiSession& operator=(const CAtspiSession&) = delete;

    /** The session bus for the program; empty when there is none. */
    QString Address() const { return m_strSession; }

    QDBusConnection Bus() const
    {
        return QDBusConnection::connectToBus(m_strAccessibility, QStringLiteral("accessibility"));
    }

    QDBusMessage Call(const SNode& node, const QString& interface, const QString& method,
                      const QVariantList& args = {}) const
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(node.strService, node.strPath, interface, method);
        call.setArguments(args);
        return Bus().call(call, QDBus::Block, 20000);
    }

    QVariant Property(const SNode& node, const QString& interface, const QString& name) const
    {
        const QDBusMessage reply = Call(node, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("Get"), {interface, name});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return QVariant();
        return reply.arguments().first().value<QDBusVariant>().variant();
    }

    QString Name(const SNode& node) const
    {
        return Property(node, kAccessible, QStringLiteral("Name")).toString();
    }

    QString RoleName(const SNode& node) const
    {
        const QDBusMessage reply = Call(node, kAccessible, QStringLiteral("GetRoleName"));
        return reply.arguments().value(0).toString();
    }

    QList<SNode> Children(const SNode& node) const
    {
        QList<SNode> children;
        const QDBusMessage reply = Call(node, kAccessible, QStringLiteral("GetChildren"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return children;
        const QDBusArgument array = reply.arguments().first().value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            QString service;
            QDBusObjectPath path;
            array.beginStructure();
            array >> service >> path;
            array.endStructure();
            children << SNode{service, path.path()};
        }
        array.endArray();
        return children;
    }

    /** The names of the element's actions, in their order. */
    QStringList Actions(const SNode& node) const
    {
        QStringList names;
        const QDBusMessage reply = Call(node, kAction, QStringLiteral("GetActions"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return names;
        const QDBusArgument array = reply.arguments().first().value<QDBusArgument>();
        array.beginArray();
        while (!array.atEnd()) {
            QString name;
            QString description;
            QString keys;
            array.beginStructure();
            array >> name >> description >> keys;
            array.endStructure();
            names << name;
        }
        array.endArray();
        return names;
    }

    bool DoAction(const SNode& node, int index) const
    {
        const QDBusMessage reply = Call(node, kAction, QStringLiteral("DoAction"), {index});
        return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
    }

    /** The first element under the registry's root, depth first, that matches. */
    SNode Find(const std::function<bool(const SNode&)>& match, int depth = 6) const
    {
        const SNode root{QStringLiteral("org.a11y.atspi.Registry"),
                         QStringLiteral("/org/a11y/atspi/accessible/root")};
        return FindUnder(root, match, depth);
    }

    SNode FindUnder(const SNode& node, const std::function<bool(const SNode&)>& match,
                    int depth) const
    {
        for (const SNode& child : Children(node)) {
            if (match(child))
                return child;
            if (depth > 0) {
                const SNode found = FindUnder(child, match, depth - 1);
                if (!found.strPath.isEmpty())
                    return found;
            }
        }
        return SNode{};
    }

    /**
     * Asks the program, through the registry, to tell name changes as a screen reader asks,
     * and collects them into changes. False when the registry refused.
     */
    bool ListenToNameChanges(CNameChanges* changes) const
    {
        QDBusConnection bus = Bus();
        if (!bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                         QStringLiteral("PropertyChange"), changes,
                         SLOT(OnPropertyChange(QDBusMessage))))
            return false;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        call.setArguments(
            {QStringLiteral("object:property-change:accessible-name"), QStringList(), QString()});
        return bus.call(call, QDBus::Block, 20000).type() == QDBusMessage::ReplyMessage;
    }

    /** The first word of the element's AT-SPI states ("enabled" is bit 8, "visible" 30). */
    uint States(const SNode& node) const
    {
        const QDBusMessage reply = Call(node, kAccessible, QStringLiteral("GetState"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return 0;
        QList<uint> words;
        reply.arguments().first().value<QDBusArgument>() >> words;
        return words.value(0);
    }

    /**
     * The visible elements under node that a user works (buttons, boxes, fields, lists)
     * without a name, or pressed without an action, each as "role name"; seen counts the
     * visible elements of those kinds.
     */
    QStringList Faults(const SNode& node, int* seen, int depth = 12) const
    {
        static const QStringList worked{"push button", "check box",    "radio button", "combo box",
                                        "text",        "list",         "spin button",  "slider",
                                        "page tab",    "toggle button"};
        static const QStringList pressed{"push button", "check box", "radio button",
                                         "toggle button", "page tab"};
        constexpr uint kEnabled = 1u << 8;
        constexpr uint kVisible = 1u << 30;
        QStringList faults;
        for (const SNode& child : Children(node)) {
            const uint states = States(child);
            if (!(states & kVisible))
                continue;
            const QString role = RoleName(child);
            const QString name = Name(child).trimmed();
            if (worked.contains(role))
                ++*seen;
            if (worked.contains(role) && name.isEmpty())
                faults << role + QStringLiteral(" without a name");
            // A greyed button has no action: it cannot be pressed.
            if (pressed.contains(role) && (states & kEnabled) && Actions(child).isEmpty())
                faults << role + QLatin1Char(' ') + name + QStringLiteral(" without an action");
            if (depth > 0)
                faults << Faults(child, seen, depth - 1);
        }
        return faults;
    }

private:
    QProcess m_daemon;
    QString m_strSession;
    QString m_strAccessibility;
};

} // namespace

void TestAccessibilityX11::noteOverTheAccessibilityBus()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    CX11Program program(display, PLUMTAK_BINARY);
    CAtspiSession atspi(program.Environment());
    if (atspi.Address().isEmpty())
        SKIP_WITHOUT_X(
            "dbus-daemon and AT-SPI (at-spi2-core) are needed to read the accessibility bus");
    program.SetEnv(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), atspi.Address());
    program.SetEnv(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    const QRect place = CX11Program::GridPlace(0);
    program.StoreNormal(10, place, QStringLiteral("Call the plumber"));
    QVERIFY(program.StoreText(10, QStringLiteral("Leak under the sink")));
    QVERIFY(program.Start(1));
    const QString window = program.NoteAt(place.topLeft());
    QVERIFY(!window.isEmpty());
    // Other programs still find the note by its X window title.
    QCOMPARE(display.Title(window), QString("ANote"));

    // The screen reader finds the note by its title.
    SNode note;
    const auto findNote = [&] {
        note = atspi.Find([&](const SNode& n) { return atspi.Name(n) == "Call the plumber"; });
        return !note.strPath.isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(findNote(), 20000);
    QCOMPARE(atspi.RoleName(note), QString("frame"));

    QStringList buttons;
    QList<SNode> buttonNodes;
    QString textName;
    SNode textNode;
    for (const SNode& child : atspi.Children(note)) {
        const QString role = atspi.RoleName(child);
        if (role == "push button") {
            buttons << atspi.Name(child);
            buttonNodes << child;
            QVERIFY2(atspi.Actions(child).contains("Press"), qPrintable(atspi.Name(child)));
        } else if (role == "text") {
            textName = atspi.Name(child);
            textNode = child;
        }
    }
    QCOMPARE(buttons, (QStringList{"Reduce", "Alarm", "Send", "Done", "Information", "Delete"}));
    QCOMPARE(textName, QString("Call the plumber"));

    // The window's action asks for a new title; the answer comes before the prompt opens,
    // and the note and its text take the new name.
    CNameChanges changes;
    QVERIFY(atspi.ListenToNameChanges(&changes));
    const int rename = int(atspi.Actions(note).indexOf("Change the title"));
    QVERIFY(rename >= 0);
    QVERIFY(atspi.DoAction(note, rename));
    QVERIFY(!display.WaitForWindow("^Note resume...$").isEmpty());
    display.Keys({"ctrl+a"});
    display.Type("Fix the tap");
    display.Keys({"Return"});
    QVERIFY(display.WaitForNoWindow("^Note resume...$"));
    QTRY_COMPARE_WITH_TIMEOUT(atspi.Name(note), QString("Fix the tap"), 10000);
    // A screen reader that keeps names is told of the change.
    QTRY_VERIFY_WITH_TIMEOUT(changes.m_aPaths.contains(note.strPath), 10000);
    QVERIFY(changes.m_aPaths.contains(textNode.strPath));
    QCOMPARE(atspi.Name(textNode), QString("Fix the tap"));

    // "Send" opens the send dialog, whose controls are all named, its list of users too.
    const SNode send = buttonNodes.at(2);
    QVERIFY(atspi.DoAction(send, int(atspi.Actions(send).indexOf("Press"))));
    QVERIFY(!display.WaitForWindow("^Send this note to ...$").isEmpty());
    SNode dialog;
    const auto findDialog = [&] {
        dialog =
            atspi.Find([&](const SNode& n) { return atspi.Name(n) == "Send this note to ..."; }, 1);
        return !dialog.strPath.isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(findDialog(), 20000);
    int seen = 0;
    const QStringList faults = atspi.Faults(dialog, &seen);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    QVERIFY2(seen >= 15, qPrintable(QString::number(seen))); // its list, fields, boxes, buttons
    const SNode users = atspi.FindUnder(
        dialog, [&](const SNode& n) { return atspi.RoleName(n) == "list"; }, 6);
    QCOMPARE(atspi.Name(users), QString("Plumtak users"));
    display.Keys({"Escape"});
    QVERIFY(display.WaitForNoWindow("^Send this note to ...$"));

    // "Done" through its action strikes the title through, as a click does.
    const SNode done = buttonNodes.at(3);
    QVERIFY(atspi.DoAction(done, int(atspi.Actions(done).indexOf("Press"))));
    // "Reduce" reduces the note: its window becomes the strip.
    const SNode reduce = buttonNodes.at(0);
    QVERIFY(atspi.DoAction(reduce, int(atspi.Actions(reduce).indexOf("Press"))));
    QTRY_VERIFY_WITH_TIMEOUT(display.Geometry(window).height() < place.height() / 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(atspi.Name(reduce), QString("Enlarge"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(changes.m_aPaths.contains(reduce.strPath), 10000);

    QVERIFY(program.Stop());
    const QStringList record = program.Record(10);
    QCOMPARE(record.value(11), QString("Fix the tap"));
    QCOMPARE(record.value(6), QString("1")); // struck through
    QCOMPARE(record.value(7), QString("1")); // reduced
}

X_SCENARIO_MAIN(TestAccessibilityX11)
#include "tst_accessibilityx11.moc"
