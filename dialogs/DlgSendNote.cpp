/*
 * Lets the user choose the recipients and sending options of a note, and keeps the options as the
 * next defaults. OnInitDialog copies the settings into members and boxes, the click handlers keep
 * both in step, and accept checks the display time, collects the selected names and stores what
 * changed. A display time excludes confidential mode and read notification, a rule that
 * ConfidentialOrReadRule and DisplayOnlyRule enforce from either side. The list comes from
 * CUserDirectory and is refilled after a rescan or a change of configuration. accept sends nothing
 * itself: it leaves names and options in members. OnMail is a separate way out, through the mail
 * program.
 */
#include "DlgSendNote.h"

#include "common/StringTable.h"
#include "dialogs/OpenDialogs.h"
#include "DlgControls.h"
#include "DlgReceiveConfig.h"
#include "DlgUserParams.h"
#include "exchange/SharedFolder.h"
#include "exchange/UserDirectory.h"
#include "GetConfidentialCode.h"
#include "platform/HelpViewer.h"
#include "platform/Mail.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "settings/Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kHelpContext = 15;
constexpr int kSecondsLength = 2;
// What is read back from the seconds field.
constexpr int kSecondsRead = 7;
// The field takes two digits, so 61 to 99 can be typed; accept refuses them.
constexpr int kMaxSeconds = 60;

/** Leading white space, a sign, then digits, as a 16-bit number; no digits give 0. */
int16_t LeadingNumber16(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    // Unsigned, so that a long run of digits wraps instead of overflowing a signed number. Only
    // the low 16 bits are returned: "12ab" gives 12, and "70000" gives 70000 - 65536 = 4464.
    uint32_t value = 0;
    // isDigit() also accepts the digits of other scripts, for which subtracting '0' would give a
    // wrong value; the test against 128 stops at them.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = value * 10u + static_cast<uint32_t>(text[i].unicode() - '0');
    if (negative)
        value = 0u - value;
    return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFFu));
}

/** The text cut to at most bytes - 1 bytes of UTF-8, never inside a character. */
QString CutToBuffer(const QString& text, int bytes)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.size() < bytes)
        return text;
    utf8.truncate(bytes - 1);
    // Continuation bytes start with 10 in binary: drop a character cut in two.
    int end = utf8.size();
    // Walks back over the continuation bytes to just after the last lead byte, then compares the
    // bytes left with the length that lead byte announces. For "aé" and bytes = 3, the cut leaves
    // 61 C3: C3 needs two bytes and has one, so it goes too and "a" remains. A last character that
    // is complete is kept.
    int start = end;
    while (start > 0 && (static_cast<unsigned char>(utf8[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0) {
        const auto lead = static_cast<unsigned char>(utf8[start - 1]);
        const int need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (end - (start - 1) < need)
            utf8.truncate(start - 1);
    }
    return QString::fromUtf8(utf8);
}

} // namespace

int32_t& CDlgSendNote::s_bOpen = COpenDialogs::Flag(COpenDialogs::SendNote);

QString CDlgSendNote::NoMailProgramText()
{
    return tr("No mail program is set up on this desktop. Choose one for e-mail "
              "links in the desktop's settings, then try again.");
}

CDlgSendNote::CDlgSendNote(CSettings& settings, CDialogHost* host, QWidget* parent)
    : CDlgSingle(s_bOpen, parent), m_settings(settings), m_pHost(host)
{
    setWindowTitle(tr("Send this note to ..."));
    setObjectName(QStringLiteral("103"));

    m_pList = Named(new QListWidget, "1000");
    // Sorting places a new row by its text, so code that adds a name can't assume it is the last
    // row.
    m_pList->setSortingEnabled(true);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pAdd = MakeButton("1001", tr("&Add..."));
    m_pModify = MakeButton("1003", tr("Infos / &Modify..."));
    m_pDelete = MakeButton("1002", tr("&Delete"));
    m_pRescan = MakeButton("1048", tr("Rescan list"));
    auto* mail = MakeButton("1066", tr("Send the note by e-mail..."));
    auto* users = new QGroupBox(tr("  &Plumtak users :  "));
    m_pList->setAccessibleName(
        users->title().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    auto* usersLayout = new QHBoxLayout(users);
    usersLayout->addWidget(m_pList, 1);
    usersLayout->addLayout(MakeButtonColumn({m_pAdd, m_pModify, m_pDelete, m_pRescan, mail}));

    m_pNotifyReceived = Named(new QCheckBox(tr("Notify when the note is &received")), "1004");
    m_pNotifyRead = Named(new QCheckBox(tr("N&otify when the note has been read")), "1005");
    m_pKeepCopy = Named(new QCheckBox(tr("&Keep a local copy")), "1008");
    m_pConfidential = Named(new QCheckBox(tr("Send in confid&ential mode")), "1010");
    m_pDisplayOnly = Named(new QCheckBox(tr("Display only for")), "1011");
    m_pSeconds = Named(new QLineEdit, "1063");
    m_pSeconds->setFixedWidth(m_pSeconds->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                              12);
    m_pWithBackground = Named(new QCheckBox(tr("Send with background")), "1006");
    // Hidden and disabled, so the user cannot tick it; OnInitDialog reads the option back from
    // this box.
    m_pWithBackground->setVisible(false);
    m_pWithBackground->setEnabled(false);
    auto* options = new QGroupBox(tr("  &Options :  "));
    auto* optionsLayout = new QVBoxLayout(options);
    for (QCheckBox* box : {m_pNotifyReceived, m_pNotifyRead, m_pKeepCopy, m_pConfidential})
        optionsLayout->addWidget(box);
    auto* temporary = new QHBoxLayout;
    temporary->addWidget(m_pDisplayOnly);
    temporary->addWidget(m_pSeconds);
    auto* seconds = new QLabel(tr("seconds"));
    temporary->addWidget(seconds);
    m_pSeconds->setAccessibleName(m_pDisplayOnly->text().remove(QLatin1Char('&')) +
                                  QLatin1Char(' ') + seconds->text());
    temporary->addStretch(1);
    optionsLayout->addLayout(temporary);
    optionsLayout->addWidget(m_pWithBackground);

    m_pSend = MakeButton("1", tr("&Send"));
    m_pSend->setDefault(true);
    auto* close = MakeButton("2", tr("&Close"));
    auto* config = MakeButton("1012", tr("&Your config..."));
    auto* help = MakeButton("1057", tr("&Help"));

    auto* fields = new QVBoxLayout;
    fields->addWidget(users, 1);
    fields->addWidget(options);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(MakeButtonColumn({m_pSend, close, config, help}));

    // The keyboard goes through the dialog as it reads: users, their buttons, the options,
    // then the dialog's buttons.
    QWidget* previous = m_pList;
    for (QWidget* next : std::initializer_list<QWidget*>{
             m_pAdd, m_pModify, m_pDelete, m_pRescan, mail, m_pNotifyReceived, m_pNotifyRead,
             m_pKeepCopy, m_pConfidential, m_pDisplayOnly, m_pSeconds, m_pSend, close, config,
             help}) {
        setTabOrder(previous, next);
        previous = next;
    }

    connect(m_pList, &QListWidget::itemSelectionChanged, this, &CDlgSendNote::OnSelectionChanged);
    // The boxes use clicked, which setChecked() does not emit. The rules can therefore change one
    // another's boxes without running these handlers again, but must update the matching members
    // themselves.
    connect(m_pConfidential, &QCheckBox::clicked, this, [this] {
        m_bConfidential = m_pConfidential->isChecked() ? 1 : 0;
        ConfidentialOrReadRule();
    });
    connect(m_pNotifyRead, &QCheckBox::clicked, this, [this] {
        m_bNotifyWhenRead = m_pNotifyRead->isChecked() ? 1 : 0;
        ConfidentialOrReadRule();
    });
    connect(m_pDisplayOnly, &QCheckBox::clicked, this, &CDlgSendNote::DisplayOnlyRule);
    // Unlike clicked on the boxes, textChanged is also emitted when the program sets the text, as
    // OnInitDialog does.
    connect(m_pSeconds, &QLineEdit::textChanged, this, &CDlgSendNote::OnSecondsChanged);
    connect(m_pNotifyReceived, &QCheckBox::clicked, this,
            [this](bool on) { m_bNotifyWhenReceived = on ? 1 : 0; });
    connect(m_pKeepCopy, &QCheckBox::clicked, this,
            [this](bool on) { m_bKeepLocalCopy = on ? 1 : 0; });
    connect(m_pWithBackground, &QCheckBox::clicked, this, [this](bool on) {
        m_bSendWithBackground = on ? 1 : 0;
        if (on) {
            // Sending with background brings the received notification with it. Box and member are
            // both set, because setChecked() does not run the handler that would set the member.
            m_pNotifyReceived->setChecked(true);
            m_bNotifyWhenReceived = 1;
        }
    });
    connect(m_pAdd, &QPushButton::clicked, this, &CDlgSendNote::OnAdd);
    connect(m_pModify, &QPushButton::clicked, this, &CDlgSendNote::OnModify);
    connect(m_pDelete, &QPushButton::clicked, this, &CDlgSendNote::OnDelete);
    connect(m_pRescan, &QPushButton::clicked, this, &CDlgSendNote::OnRescan);
    connect(mail, &QPushButton::clicked, this, &CDlgSendNote::OnMail);
    connect(config, &QPushButton::clicked, this, &CDlgSendNote::OnYourConfig);
    connect(help, &QPushButton::clicked, this, [] { Platform::ShowHelp(kHelpContext); });
    connect(m_pSend, &QPushButton::clicked, this, &CDlgSendNote::accept);
    connect(close, &QPushButton::clicked, this, &CDlgSendNote::reject);
}

void CDlgSendNote::OnInitDialog()
{
    m_bKeepLocalCopy = m_settings.m_bKeepLocalCopy;
    // The "received" option is kept in the setting called NotifyWhenDisplayed; accept writes it
    // back to the same one.
    m_bNotifyWhenReceived = m_settings.m_bNotifyWhenDisplayed;
    m_bNotifyWhenRead = m_settings.m_bNotifyWhenRead;
    m_bSendWithBackground = m_settings.m_bSendWithBackground;
    m_bConfidential = m_settings.m_bConfidentialNote;
    m_nDisplaySeconds = m_settings.m_nTmpTime;

    m_pSeconds->setMaxLength(kSecondsLength);
    // Without communications the list stays empty and disabled, so no recipient can be selected
    // and Send stays off. The e-mail button is not among the controls disabled, so it still works.
    if (m_settings.m_nCommMode == 0) {
        SetListEnabled(false);
    } else {
        CUserDirectory(m_settings).SyncUsers(false, false);
        FillList();
    }

    m_pNotifyReceived->setChecked(m_bNotifyWhenReceived != 0);
    m_pNotifyRead->setChecked(m_bNotifyWhenRead != 0);
    m_pKeepCopy->setChecked(m_bKeepLocalCopy != 0);
    m_pConfidential->setChecked(m_bConfidential != 0);
    // -1 stands for no display time. The box is ticked before the text is set, because setText()
    // runs OnSecondsChanged, which gives -1 while the box is clear.
    if (m_nDisplaySeconds != -1) {
        m_pDisplayOnly->setChecked(true);
        m_pSeconds->setText(QString::number(m_nDisplaySeconds));
    }

    // If the settings hold a display time together with confidential mode or read notification,
    // the display time loses: it is cleared here, before DisplayOnlyRule could clear the other
    // two.
    ConfidentialOrReadRule(); // for the confidential box
    ConfidentialOrReadRule(); // for the read box
    // The box has the last word over the stored setting: it was created unticked, so the option is
    // 0 from here on.
    m_bSendWithBackground = m_pWithBackground->isChecked() ? 1 : 0;
    DisplayOnlyRule();

    SetSelectionButtons(false, false);
    m_pList->setFocus();
}

void CDlgSendNote::SetListEnabled(bool enabled)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pList, m_pAdd, m_pDelete, m_pModify, m_pRescan})
        w->setEnabled(enabled);
}

void CDlgSendNote::FillList()
{
    // Refilling must not run OnSelectionChanged on a half-built list. The buttons are thus not
    // updated either, and each caller sets them afterwards with SetSelectionButtons.
    const QSignalBlocker blocker(m_pList);
    m_pList->clear();
    m_pList->addItems(CUserDirectory(m_settings).ListUsers());
}

void CDlgSendNote::SetSelectionButtons(bool deleteAndModify, bool send)
{
    // These two act on the list, so they also need it enabled; without communications they stay
    // off whatever the selection. Send depends on its own argument alone.
    m_pDelete->setEnabled(deleteAndModify && m_pList->isEnabled());
    m_pModify->setEnabled(deleteAndModify && m_pList->isEnabled());
    m_pSend->setEnabled(send);
}

void CDlgSendNote::OnSelectionChanged()
{
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    // The name changes only when exactly one row is selected; with none or several it keeps its
    // last value. OnModify and OnDelete use it, and their buttons are off for such selections.
    if (selected.size() == 1)
        m_strCurrentName = selected.first()->text();
    // One row selected enables Modify, Delete and Send; three rows enable Send alone.
    SetSelectionButtons(selected.size() == 1, !selected.isEmpty());
}

int16_t CDlgSendNote::SecondsTyped() const
{
    return LeadingNumber16(m_pSeconds->text().left(kSecondsRead));
}

void CDlgSendNote::ConfidentialOrReadRule()
{
    if (m_pConfidential->isChecked() || m_pNotifyRead->isChecked()) {
        // Set by hand, as unticking the box from here runs no handler.
        m_nDisplaySeconds = -1;
        m_pDisplayOnly->setChecked(false);
        m_pDisplayOnly->setEnabled(false);
    } else {
        m_pDisplayOnly->setEnabled(true);
        // With both boxes clear, the other side of the rule decides: it disables them if a display
        // time is chosen, and otherwise enables them. It never calls back here, so the two cannot
        // loop.
        DisplayOnlyRule();
    }
}

void CDlgSendNote::DisplayOnlyRule()
{
    if (m_pDisplayOnly->isChecked()) {
        const int16_t seconds = SecondsTyped();
        m_nDisplaySeconds = seconds > 0 ? seconds : int16_t(-1);
        // accept stores the members, not the boxes, so both must be cleared together.
        m_bConfidential = 0;
        m_bNotifyWhenRead = 0;
        for (QCheckBox* box : {m_pConfidential, m_pNotifyRead}) {
            box->setChecked(false);
            box->setEnabled(false);
        }
    } else {
        m_nDisplaySeconds = -1;
        m_pConfidential->setEnabled(true);
        m_pNotifyRead->setEnabled(true);
    }
}

void CDlgSendNote::OnSecondsChanged()
{
    if (!m_pDisplayOnly->isChecked()) {
        m_nDisplaySeconds = -1;
        return;
    }
    const int16_t seconds = SecondsTyped();
    // -2 marks a typed time that is not a positive number, such as "0" or a field just emptied.
    // accept refuses it, whereas -1 passes as no display time.
    m_nDisplaySeconds = seconds > 0 ? seconds : int16_t(-2);
}

void CDlgSendNote::OnAdd()
{
    CDlgUserParams dialog(m_settings, this);
    dialog.m_nAddMode = 1;
    if (dialog.exec() != QDialog::Accepted || dialog.m_strName.isEmpty())
        return;
    const QSignalBlocker blocker(m_pList);
    // A name already in the list is not added twice. The selection is then dropped, and as signals
    // are blocked the buttons are switched off by hand.
    if (m_pList->findItems(dialog.m_strName, Qt::MatchExactly).isEmpty())
        m_pList->addItem(dialog.m_strName);
    m_pList->clearSelection();
    SetSelectionButtons(false, false);
}

void CDlgSendNote::OnDelete()
{
    if (Platform::MessageBox(this, tr("Are you sure ?"), MB_OKCANCEL, tr("Deleting a note user")) !=
        IDOK)
        return;
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty())
        return;
    {
        // Removing a row can move the selection to a neighbour. With signals on,
        // OnSelectionChanged could then replace m_strCurrentName, which UncacheUser still needs
        // below for the deleted user.
        const QSignalBlocker blocker(m_pList);
        // Deleting a QListWidgetItem also takes its row out of the list. The loop runs over a
        // separate list of pointers, so it is not disturbed.
        for (QListWidgetItem* item : selected)
            delete item;
        m_pList->clearSelection();
    }
    SetSelectionButtons(false, false);
    CUserDirectory(m_settings).UncacheUser(m_strCurrentName);
}

void CDlgSendNote::OnModify()
{
    CDlgUserParams dialog(m_settings, this);
    dialog.m_nAddMode = 0;
    dialog.m_strName = m_strCurrentName;
    if (dialog.exec() != QDialog::Accepted || dialog.m_strName.isEmpty())
        return;
    {
        const QSignalBlocker blocker(m_pList);
        for (QListWidgetItem* item : m_pList->selectedItems())
            delete item;
        // The dialog may return another name than it was given. If "Ann" becomes "Bob" while "Bob"
        // is already listed, the "Ann" row went above, the old "Bob" goes here, and a single "Bob"
        // is added.
        for (QListWidgetItem* same : m_pList->findItems(dialog.m_strName, Qt::MatchExactly))
            delete same;
        m_pList->addItem(dialog.m_strName);
        // The sorted list decides where the new row lands, so it is found again by its text before
        // being selected.
        const QList<QListWidgetItem*> added =
            m_pList->findItems(dialog.m_strName, Qt::MatchExactly);
        if (!added.isEmpty()) {
            m_pList->setCurrentItem(added.first());
            added.first()->setSelected(true);
        }
    }
    // OnSelectionChanged did not run for the new row, so the name is updated here; a second Modify
    // or a Delete must act on the new one.
    m_strCurrentName = dialog.m_strName;
    // "&Send" waits for the user's own choice of recipients.
    SetSelectionButtons(true, false);
}

void CDlgSendNote::OnRescan()
{
    if (Platform::MessageBox(this, LoadString(IDS_RESCAN_USERS), MB_YESNO) != IDYES)
        return;
    // Qt keeps override cursors on a stack: a return added before restoreOverrideCursor() would
    // leave the wait cursor on for the whole program.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CUserDirectory(m_settings).SyncUsers(true, true);
    FillList();
    SetSelectionButtons(false, false);
    QApplication::restoreOverrideCursor();
}

void CDlgSendNote::OnYourConfig()
{
    // A stored personal code must be given before the configuration opens. A cancelled prompt
    // stops here, and so does one that ends without m_bAccepted.
    if (m_settings.HasPersonalCode()) {
        CGetConfidentialCode code(m_settings, this);
        if (code.exec() != QDialog::Accepted || !code.m_bAccepted)
            return;
    }
    // Taken now, because LoadSettings below replaces the mode that was in force before the dialog.
    const bool communicated = m_settings.m_nCommMode == 1;
    CDlgReceiveConfig config(m_settings, this);
    if (config.exec() != QDialog::Accepted)
        return;
    // A running scan is stopped before the settings change under it, and started again at the end
    // with the new period. Going from the shared folder to no communications stops it for good,
    // since the return below comes before the restart; the opposite change only starts it.
    if (m_pHost && communicated)
        m_pHost->StopArrivalScan();
    m_settings.LoadSettings();
    const bool communicates = m_settings.m_nCommMode == 1;
    SetListEnabled(communicates);
    if (!communicates)
        return;
    // A folder that cannot carry the exchange is told now, not at the first send.
    const QString problem = CSharedFolder(m_settings.m_strSharedDir).CheckMessage();
    // The problem is only reported: the list is still refilled and the scan still started.
    if (!problem.isEmpty())
        Platform::MessageBox(this, problem, MB_OK);
    CUserDirectory(m_settings).SyncUsers(false, false);
    FillList();
    SetSelectionButtons(false, false);
    if (m_pHost)
        m_pHost->StartArrivalScan(m_settings.m_nRefreshPeriod);
}

void CDlgSendNote::OnMail()
{
    QString body = LoadString(IDS_MAIL_HEADER);
    if (m_pTextChild) {
        // Mail programs expect CR LF between lines, as the introductory line has.
        QString text = m_pTextChild->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        body += text;
        // textCursor() returns a copy, so the move takes effect only through setTextCursor(). The
        // note's text ends with the cursor at its start and nothing selected.
        QTextCursor start = m_pTextChild->textCursor();
        start.movePosition(QTextCursor::Start);
        m_pTextChild->setTextCursor(start);
    }
    // Cut after the line ends are converted, so that the added CR bytes count towards the limit.
    body = CutToBuffer(body, kMailBodyBytes);
    switch (Platform::ComposeMail(m_strResume, body)) {
    case MailOpened:
        break;
    case MailNoHandler:
        Platform::MessageBox(this, NoMailProgramText(), MB_OK);
        break;
    case MailFailed:
        Platform::MessageBox(this, tr("Send mail failure !"), MB_OK);
        break;
    }
}

void CDlgSendNote::StoreDword(int32_t* setting, int32_t value, const char* name)
{
    // An unchanged option causes no registry write; a changed one is updated in memory and in the
    // registry together, so the two agree.
    if (*setting == value)
        return;
    *setting = value;
    m_settings.Registry().SetDword(RegKeys::Root, QString::fromLatin1(name),
                                   static_cast<uint32_t>(value));
}

void CDlgSendNote::accept()
{
    // -1 and 45 pass; -2 and 61 are refused. The check precedes every write, so a refusal leaves
    // the settings and the chosen names as they were.
    if (m_nDisplaySeconds == -2 ||
        (m_nDisplaySeconds != -1 && (m_nDisplaySeconds < 0 || m_nDisplaySeconds > kMaxSeconds))) {
        Platform::MessageBox(this, LoadString(IDS_TMP_RANGE), MB_OK | MB_SYSTEMMODAL);
        m_pSeconds->setFocus();
        m_pSeconds->selectAll();
        return;
    }
    if (m_nDisplaySeconds != m_settings.m_nTmpTime) {
        m_settings.m_nTmpTime = m_nDisplaySeconds;
        // The registry value is unsigned: -1, no display time, is stored as 0xFFFFFFFF.
        m_settings.Registry().SetDword(
            RegKeys::Root, QStringLiteral("TmpTime"),
            static_cast<uint32_t>(static_cast<int32_t>(m_nDisplaySeconds)));
    }

    // Every selected name, in list order: no recipient is dropped for want of room.
    m_aChosenNames.clear();
    // Walks the rows rather than selectedItems(), whose order Qt does not promise to be that of
    // the list.
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->isSelected())
            m_aChosenNames.append(m_pList->item(i)->text());
    m_nChosenNames = static_cast<int16_t>(m_aChosenNames.size());

    StoreDword(&m_settings.m_bKeepLocalCopy, m_bKeepLocalCopy, "KeepLocalCopy");
    StoreDword(&m_settings.m_bNotifyWhenDisplayed, m_bNotifyWhenReceived, "NotifyWhenDisplayed");
    StoreDword(&m_settings.m_bNotifyWhenRead, m_bNotifyWhenRead, "NotifyWhenRead");
    StoreDword(&m_settings.m_bSendWithBackground, m_bSendWithBackground, "SendWithBackground");
    StoreDword(&m_settings.m_bConfidentialNote, m_bConfidential, "ConfidentialNote");
    CDlgSingle::accept();
}

void CDlgSendNote::reject()
{
    CDlgSingle::reject();
}
