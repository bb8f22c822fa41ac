/*
 * Turns the registry's root key into the members that the rest of the program reads, and handles
 * the personal code and the user's entry in the shared USERS.INI. OpenKeys creates the keys, and
 * LoadSettings then fills the members, using a default for each value that cannot be read. When no
 * short name is stored, loading goes through the first-run dialog, and the exchange file paths are
 * built only after it, from the names and folder it gave. Loading ends by publishing the user's
 * entry. The default note background is read separately, by LoadBackgroundDefaults.
 */
#include "Settings.h"

#include "common/Scrambler.h"
#include "common/ShortName.h"
#include "common/StringTable.h"
#include "platform/MessageFlags.h"
#include "platform/PasswordHash.h"
#include "platform/Paths.h"
#include "platform/ProfileFile.h"
#include "platform/Registry.h"
#include "platform/SharedFiles.h"

#include <QCoreApplication>

namespace {

// Leading white space, an optional sign, then the leading digits; no digits give 0.
long LeadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // The digits are gathered unsigned, so a long number wraps modulo 2^32 instead of overflowing
    // a signed type: "4294967295" comes out as -1, and "-5" as 0u - 5, which is -5 again.
    uint32_t value = 0;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        value = value * 10u + static_cast<uint32_t>(text[i].unicode() - '0');
        ++i;
    }
    return static_cast<long>(static_cast<int32_t>(negative ? 0u - value : value));
}

int16_t Low16(uint32_t v)
{
    // The upper half is dropped and bit 15 becomes the sign: 0xFFFFFFFF gives -1, 75 stays 75, and
    // 40000 gives -25536.
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFFu));
}

int32_t Low16Extended(uint32_t v)
{
    // Widening keeps the sign of the low half, so 0xFFFFFF9C is cut to 0xFF9C and comes back as
    // -100.
    return static_cast<int32_t>(Low16(v));
}

} // namespace

CSettings::CSettings(CRegistry& registry) : m_registry(registry)
{
}

bool CSettings::OpenKeys()
{
    return m_registry.CreateKey(RegKeys::Root, QStringLiteral("Application Global Data")) &&
           m_registry.CreateKey(RegKeys::Users, QStringLiteral("Cached Data")) &&
           m_registry.CreateKey(RegKeys::Bitmaps, QStringLiteral("Application Global Data")) &&
           m_registry.CreateKey(RegKeys::Font, QStringLiteral("For RichText manipulation")) &&
           m_registry.CreateKey(RegKeys::Notes, QStringLiteral("Note List"));
}

uint32_t CSettings::ReadDword(const QString& name, uint32_t def) const
{
    uint32_t value = 0;
    // A failed query gives def, whatever it may have left in value.
    return m_registry.QueryDword(RegKeys::Root, name, &value) ? value : def;
}

QString CSettings::ReadText(const QString& name, const QString& def, int bufferSize) const
{
    QString value;
    return m_registry.QueryString(RegKeys::Root, name, bufferSize, &value) ? value : def;
}

void CSettings::LoadSettings()
{
    m_bNotifyOn = static_cast<int32_t>(ReadDword(QStringLiteral("NotifyOn"), 0));
    // The hook runs before the other settings are read, so an override can rely on m_bNotifyOn but
    // not yet on the members loaded below.
    ApplyNotifyOn();

    // The program's own folder is not writable once installed: notes live in the
    // user's data folder unless "NotePath" says otherwise.
    m_strNotePath = ReadText(QStringLiteral("NotePath"), QString());
    if (m_strNotePath.isEmpty())
        m_strNotePath = Paths::DefaultNotePath();

    // Other text, or none, leaves the member as it was, which is 0 in a fresh object.
    if (ReadText(QStringLiteral("CommMode"), QString()) == QLatin1String("1"))
        m_nCommMode = 1;
    m_strSharedDir = ReadText(QStringLiteral("SharedDir"), QString());
    m_strYourName = ReadText(QStringLiteral("YourName"), QString()).toUpper();
    m_strYourRealName = ReadText(QStringLiteral("YourRealName"), QString());

    // The personal code is kept as a password hash. A code stored scrambled, as older
    // stores hold it, is unscrambled once and replaced by its hash.
    const QString storedCode = ReadText(QStringLiteral("YourCode"), QString());
    // An empty value means that no code is set and is kept as it is, like a finished hash; only
    // other text goes through the conversion.
    if (storedCode.isEmpty() || PasswordHash::IsHash(storedCode)) {
        m_strYourCode = storedCode;
    } else {
        // Latin-1 maps each byte to one character and back, so the unscrambled bytes reach
        // SetPersonalCode unchanged.
        QByteArray plain = storedCode.toLatin1();
        Scrambler::Apply(Scrambler::CodeSeed, plain);
        m_strYourCode.clear();
        SetPersonalCode(QString::fromLatin1(plain));
    }

    m_nReceiveNotesInConfidential =
        Low16Extended(ReadDword(QStringLiteral("ReceiveNotesInConfidential"), 0));

    // An empty short name is the only sign of a first run; the other values are not looked at.
    if (m_strYourName.isEmpty()) {
        m_bFirstRun = 1;
        SFirstRunData data{m_strYourName, m_strYourRealName, m_strSharedDir, 0};
        // When the dialog is refused, loading still goes on. With the name empty, m_strUserIni
        // stays empty and PublishOwnUser writes nothing.
        if (!RunFirstRunDialog(data)) {
            ShowMessage(LoadString(IDS_PARAMS_MISSING), MB_OK | MB_SYSTEMMODAL);
        } else {
            m_strYourName = data.strName;
            m_strYourRealName = data.strRealName;
            m_strSharedDir = data.strSharedDir;
            m_nCommMode = data.nNetConfigured;
            const QString commText = QString::number(m_nCommMode);
            // The chain stops at the first write that fails, leaving the later values unwritten.
            // The members already hold the dialog's answers, so this run uses them either way.
            const bool written =
                m_registry.SetString(RegKeys::Root, QStringLiteral("SharedDir"), m_strSharedDir) &&
                m_registry.SetString(RegKeys::Root, QStringLiteral("YourName"), m_strYourName) &&
                m_registry.SetString(RegKeys::Root, QStringLiteral("YourRealName"),
                                     m_strYourRealName) &&
                m_registry.SetString(RegKeys::Root, QStringLiteral("CommMode"), commText);
            if (!written)
                ShowMessage(QCoreApplication::translate("CSettings", "Register infos failed !"),
                            MB_OK);
            m_registry.Flush(RegKeys::Root);
        }
    }

    // Only the file names are upper-cased: the folder is used exactly as configured,
    // since Linux file systems tell case apart. A short name that cannot name a file
    // gives no exchange file at all.
    m_strUserIni = IsValidShortName(m_strYourName)
                       ? m_strSharedDir + QLatin1Char('/') + (m_strYourName + ".INI").toUpper()
                       : QString();
    m_strUsersIni = m_strSharedDir + QStringLiteral("/USERS.INI");

    m_dwDoubleClickSpeed = ReadDword(QStringLiteral("DoubleClickSpeed"), 400);

    const QString refresh = ReadText(QStringLiteral("RefreshRate"), QString(), 4);
    // A missing value takes the last branch, 3000. The largest period, 32000, still fits the
    // 16-bit member, whose limit is 32767.
    if (refresh == QLatin1String("0"))
        m_nRefreshPeriod = 32000;
    else if (refresh == QLatin1String("1"))
        m_nRefreshPeriod = 15000;
    else
        m_nRefreshPeriod = 3000;

    m_nRepeatAlarmTime = Low16(ReadDword(QStringLiteral("RepeatAlarmTime"), 0));
    m_nAlarmType = Low16Extended(ReadDword(QStringLiteral("AlarmType"), 0));
    m_strAlarmWaveFile = ReadText(QStringLiteral("AlarmWaveFile"), QString());
    m_strReceiveWaveFile = ReadText(QStringLiteral("ReceiveWaveFile"), QString());
    // The default 0xFFFFFFFF becomes -1 in the signed member, the same value the member starts
    // with.
    m_nReceiveAlarmType =
        static_cast<int32_t>(ReadDword(QStringLiteral("ReceiveAlarmType"), 0xFFFFFFFFu));
    m_bKeepLocalCopy = static_cast<int32_t>(ReadDword(QStringLiteral("KeepLocalCopy"), 1));
    m_bNotifyWhenDisplayed =
        static_cast<int32_t>(ReadDword(QStringLiteral("NotifyWhenDisplayed"), 1));
    m_bNotifyWhenRead = static_cast<int32_t>(ReadDword(QStringLiteral("NotifyWhenRead"), 0));
    m_bSendWithBackground =
        static_cast<int32_t>(ReadDword(QStringLiteral("SendWithBackground"), 0));
    m_bConfidentialNote = static_cast<int32_t>(ReadDword(QStringLiteral("ConfidentialNote"), 0));
    m_nTmpTime = Low16(ReadDword(QStringLiteral("TmpTime"), 0xFFFFFFFFu));
    m_bAttractionOn = static_cast<int32_t>(ReadDword(QStringLiteral("AttractionOn"), 1));
    m_nXAttrac = Low16(ReadDword(QStringLiteral("XAttrac"), 75));
    m_nYAttrac = Low16(ReadDword(QStringLiteral("YAttrac"), 20));
    m_nAddNoteMethode = Low16(ReadDword(QStringLiteral("AddNoteMethode"), 1));
    m_bAddIconOnTop = static_cast<int32_t>(ReadDword(QStringLiteral("AddIconOnTop"), 1));
    m_bSaveIconPos = static_cast<int32_t>(ReadDword(QStringLiteral("SaveIconPos"), 0));
    // The default 0xFFFFFF9C reads as -100, for the left and the top position alike.
    m_nIconPosLeft = Low16Extended(ReadDword(QStringLiteral("IconPos_Left"), 0xFFFFFF9Cu));
    m_nIconPosTop = Low16Extended(ReadDword(QStringLiteral("IconPos_Top"), 0xFFFFFF9Cu));
    m_bDisplayNbNotes = static_cast<int32_t>(ReadDword(QStringLiteral("DisplayNbNotes"), 1));

    // This has to come last, since it uses the names, the shared folder and m_strUsersIni set
    // above.
    PublishOwnUser();
}

void CSettings::LoadBackgroundDefaults()
{
    m_nStyle = Low16(ReadDword(QStringLiteral("Style"), 1));
    const QString color = ReadText(QStringLiteral("Color"), QString());
    // Only a missing or empty text gives the default colour. Text without leading digits gives 0,
    // and "-1" gives 0xFFFFFFFF.
    m_crColor = color.isEmpty() ? 8454143u : static_cast<uint32_t>(LeadingNumber(color));
}

void CSettings::PublishOwnUser()
{
    // Without a shared directory the path would name a file at the root of the file
    // system; and without a short name there is no entry to publish.
    if (m_strSharedDir.isEmpty() || !IsValidShortName(m_strYourName))
        return;
    const QString users = QStringLiteral("Users");
    const QString published =
        ProfileFile::ReadString(m_strUsersIni, users, m_strYourName, QString(), 256);
    // The shared file is written only on a difference, so a start with an unchanged name leaves it
    // alone. A missing entry reads as empty and therefore equals an empty real name.
    if (published != m_strYourRealName)
        SharedFiles::WriteEntry(m_strUsersIni, users, m_strYourName, m_strYourRealName);
}

bool CSettings::CheckPersonalCode(const QString& typed) const
{
    // The first test keeps an empty stored hash from reaching Verify.
    return HasPersonalCode() && PasswordHash::Verify(m_strYourCode, typed);
}

bool CSettings::SetPersonalCode(const QString& typed)
{
    if (typed.isEmpty())
        return ClearPersonalCode();
    const QString hash = PasswordHash::Hash(typed);
    // The registry is written before the member changes, so after a failure the member still holds
    // the previous code.
    if (hash.isEmpty() || !m_registry.SetString(RegKeys::Root, QStringLiteral("YourCode"), hash))
        return false;
    m_strYourCode = hash;
    return true;
}

bool CSettings::ClearPersonalCode()
{
    m_strYourCode.clear();
    m_registry.DeleteValue(RegKeys::Root, QStringLiteral("YourCode"));
    QString left;
    // Reading the value back decides the result, not the deletion's own: a code that was never
    // stored counts as cleared. The member is empty even when this returns false.
    return !m_registry.QueryString(RegKeys::Root, QStringLiteral("YourCode"), 1024, &left);
}
