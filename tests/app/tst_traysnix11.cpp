/*
 * Plays the host's side of a StatusNotifierItem tray on a private session bus. The test puts up a
 * watcher, starts the program and waits for its item to register; the item gives the path of its
 * menu, and the menu gives its layout, from which the labels are checked and one entry's id is
 * taken to send a click. Each step needs the result of the one before, and the watcher must own
 * its name before the program starts looking for a tray.
 */
#include "tests/support/NotificationBus.h"
#include "tests/support/X11Program.h"
#include "tests/support/XDisplay.h"
#include "tests/support/XScenario.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QTest>

// The tray menu as a StatusNotifierItem host shows it (KDE Plasma, the GNOME AppIndicator
// extension and others): the host draws the menu the program exports over D-Bus and
// reports the entry the user chose.
class TestTraySniX11 : public QObject
{
    Q_OBJECT
private slots:
    void hostShowsTheMenuAndItsEntriesWork();
};

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

/** A StatusNotifierWatcher with a host registered, recording the items that register. */
class CWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
public:
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    QStringList RegisteredStatusNotifierItems() const { return m_aItems; }
    QStringList m_aItems;

public slots:
    // The string is kept as it came, either a bus name or a name with a path; the test takes it
    // apart. Calls arrive through the event loop, so the list fills while the test waits in
    // QTRY_VERIFY_WITH_TIMEOUT.
    void RegisterStatusNotifierItem(const QString& service) { m_aItems.append(service); }
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();
};

struct SMenuEntry
{
    int nId = 0;
    QString strLabel;
};

/** The entries of a dbusmenu layout, depth first. */
void ReadLayout(const QDBusArgument& arg, QList<SMenuEntry>* entries)
{
    // A node is a structure of id, property map and array of children, each child being a node
    // wrapped in a variant. The argument is read as a stream, so the reads must keep this order. A
    // leaf has an empty array, which ends the recursion.
    arg.beginStructure();
    int id = 0;
    QVariantMap properties;
    arg >> id >> properties;
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        ReadLayout(child.variant().value<QDBusArgument>(), entries);
    }
    arg.endArray();
    arg.endStructure();
    // Added after its children, so the root comes last. A node without a label, such as a
    // separator, gets an empty string, and the caller skips it.
    entries->append({id, properties.value(QStringLiteral("label")).toString()});
}

} // namespace

void TestTraySniX11::hostShowsTheMenuAndItsEntriesWork()
{
    CXDisplay display;
    REQUIRE_X_DISPLAY(display);
    if (!display.StartWindowManager())
        SKIP_WITHOUT_X("openbox is needed: the prompt takes the keyboard from it");
    CPrivateSessionBus bus;
    if (bus.Address().isEmpty())
        SKIP_WITHOUT_X("dbus-daemon is needed for a private session bus");
    QDBusConnection host = QDBusConnection::connectToBus(bus.Address(), "sni-host");
    CWatcher watcher;
    QVERIFY(host.registerObject("/StatusNotifierWatcher", &watcher,
                                QDBusConnection::ExportAllContents));
    // The object is registered before the name, so whoever sees the name appear finds the watcher
    // behind it.
    QVERIFY(host.registerService(kWatcherService));

    CX11Program program(display, PLUMTAK_BINARY);
    program.StoreNormal(10, CX11Program::GridPlace(0), "Stored");
    QVERIFY(program.Start(1));
    QTRY_VERIFY_WITH_TIMEOUT(!watcher.m_aItems.isEmpty(), 20000);
    QString item = watcher.m_aItems.first();
    QString itemPath = QStringLiteral("/StatusNotifierItem");
    // For example ":1.5/org/item" gives the path "/org/item" and the service ":1.5". The path is
    // cut out first, because the next line shortens the string.
    if (item.contains('/')) { // "service/path"
        itemPath = item.mid(item.indexOf('/'));
        item = item.left(item.indexOf('/'));
    }

    QDBusMessage get =
        QDBusMessage::createMethodCall(item, itemPath, "org.freedesktop.DBus.Properties", "Get");
    get << QStringLiteral("org.kde.StatusNotifierItem") << QStringLiteral("Menu");
    const QDBusMessage menuReply = host.call(get, QDBus::Block, 10000);
    QVERIFY2(menuReply.type() == QDBusMessage::ReplyMessage, qPrintable(menuReply.errorMessage()));
    // Get wraps the property in a variant, and that holds the object path, hence the two steps of
    // unwrapping. A reply of another shape ends in an empty path, which the next check catches.
    const QString menuPath = menuReply.arguments()
                                 .value(0)
                                 .value<QDBusVariant>()
                                 .variant()
                                 .value<QDBusObjectPath>()
                                 .path();
    QVERIFY2(!menuPath.isEmpty() && menuPath != "/NO_DBUSMENU", qPrintable(menuPath));

    // The host asks for the menu as it is about to show it.
    QDBusMessage about =
        QDBusMessage::createMethodCall(item, menuPath, "com.canonical.dbusmenu", "AboutToShow");
    about << 0;
    host.call(about, QDBus::Block, 10000);
    QDBusMessage layout =
        QDBusMessage::createMethodCall(item, menuPath, "com.canonical.dbusmenu", "GetLayout");
    // Parent 0 is the root, depth -1 asks for every level below it, and an empty list of names
    // asks for all properties.
    layout << 0 << -1 << QStringList();
    const QDBusMessage layoutReply = host.call(layout, QDBus::Block, 10000);
    QVERIFY2(layoutReply.type() == QDBusMessage::ReplyMessage,
             qPrintable(layoutReply.errorMessage()));
    QList<SMenuEntry> entries;
    ReadLayout(layoutReply.arguments().value(1).value<QDBusArgument>(), &entries);
    QStringList labels;
    int newNote = -1;
    for (const SMenuEntry& entry : entries) {
        if (entry.strLabel.isEmpty())
            continue;
        labels << entry.strLabel;
        // The label may carry a mnemonic mark, so "&New note" and "_New note" both have to match.
        // The marks are removed from a copy.
        if (QString(entry.strLabel).remove(QLatin1Char('&')).remove(QLatin1Char('_')) == "New note")
            newNote = entry.nId;
    }
    for (const QString& expected :
         QStringList{"New note", "Show all notes", "Find a note...", "Export all notes...",
                     "Configuration...", "Your configuration...", "Help", "Quit"}) {
        bool found = false;
        for (QString label : labels)
            found = found || label.remove('&').remove('_') == expected;
        QVERIFY2(found, qPrintable(expected + " missing from " + labels.join(", ")));
    }

    // The user chooses "New note" in the host's menu.
    QVERIFY(newNote >= 0);
    QDBusMessage event =
        QDBusMessage::createMethodCall(item, menuPath, "com.canonical.dbusmenu", "Event");
    // The types have to match the method's signature: id, event name, data as a variant, and an
    // unsigned time stamp. Hence the QDBusVariant around the 0 and the explicit uint.
    event << newNote << QStringLiteral("clicked") << QVariant::fromValue(QDBusVariant(0))
          << uint(0);
    host.call(event, QDBus::Block, 10000);
    const QString prompt = display.WaitForWindow("^Note resume...$", 10000);
    QVERIFY(!prompt.isEmpty());
    QVERIFY(display.WaitForFocus(prompt));
    display.Type("From the host");
    display.Keys({"Return"});
    QTRY_VERIFY_WITH_TIMEOUT(display.Notes().size() == 2, 10000);
    QVERIFY(program.Stop());
    // The stored note has number 10, so the new one is expected at 11.
    QCOMPARE(program.Record(11).value(11), QString("From the host"));
    host.unregisterService(kWatcherService);
    QDBusConnection::disconnectFromBus("sni-host");
}

X_SCENARIO_GUILESS_MAIN(TestTraySniX11)
#include "tst_traysnix11.moc"
