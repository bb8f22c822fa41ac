#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

/**
 * The stored text of a note record (a registry value or a profile entry), built from named
 * fields. A field not set keeps the value of a plain note of yours: normal at
 * 100,100 (300 x 200) with its reduced corner there too, light yellow, titled "Note",
 * written by "you !", with no moment and no alarm.
 *
 *     CRecordText().Normal(QRect(20, 60, 230, 150)).State(4096).Title("Locked").Text()
 */
class CRecordText
{
public:
    /** The places of the fields in a record split at its commas (Fields). */
    enum EField
    {
        FieldLeft = 0,
        FieldTop,
        FieldRight,
        FieldBottom,
        FieldReducedX,
        FieldReducedY,
        FieldStroked,
        FieldState,
        FieldBgKind,
        FieldBgColor,
        FieldReserved,
        FieldTitle,
        FieldAuthor,
        FieldMoment,
        FieldAlarmBits,
        FieldAlarmMoment,
        FieldReceivedId,
        FieldReadId,
        FieldWithBackgroundId,
        FieldDisplaySeconds,
    };

    /** The normal rectangle; the reduced corner is its top-left unless Reduced sets one. */
    CRecordText& Normal(const QRect& normal);
    CRecordText& Reduced(const QPoint& corner);
    CRecordText& Stroked(int stroked);
    /** The state bits (1 reduced, 4096 locked, ...). */
    CRecordText& State(int state);
    /** The background: its kind (1 a colour of the user's own) and its COLORREF. */
    CRecordText& Background(int kind, uint32_t color);
    CRecordText& Title(const QString& title);
    CRecordText& Author(const QString& author);
    /** The moment the note carries, in seconds since 1970; -1 for none. */
    CRecordText& Moment(int64_t seconds);
    /** The alarm bits and the alarm moment in seconds since 1970. */
    CRecordText& Alarm(int bits, int64_t seconds);
    /** The four fields that follow the alarm in an arrived note's record. */
    CRecordText& Arrival(int receivedId, int readId, int withBackgroundId, int displaySeconds);

    /** The record as the program stores it. */
    QString Text() const;

    /** A stored record split into its fields, to be read with EField. */
    static QStringList Fields(const QString& record);

private:
    struct SArrival
    {
        int m_nReceivedId;
        int m_nReadId;
        int m_nWithBackgroundId;
        int m_nDisplaySeconds;
    };

    QRect m_rcNormal{100, 100, 300, 200};
    std::optional<QPoint> m_ptReduced;
    int m_nStroked = 0;
    int m_nState = 0;
    int m_nBgKind = 1;
    uint32_t m_crBg = 8454143;
    QString m_strTitle = QStringLiteral("Note");
    QString m_strAuthor = QStringLiteral("you !");
    int64_t m_nMoment = -1;
    int m_nAlarmBits = 0;
    int64_t m_nAlarmSeconds = -1;
    std::optional<SArrival> m_arrival;
};
