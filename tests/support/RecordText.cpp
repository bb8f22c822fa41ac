/*
 * Builds the comma-separated text of a note record for tests. Each setter stores its value and
 * returns the same object, so calls chain in any order and a repeated call replaces the earlier
 * value. Nothing is formatted until Text(), which writes the fields in the order of EField;
 * Fields() goes the other way and splits a record for reading by those indexes.
 */
#include "tests/support/RecordText.h"

CRecordText& CRecordText::Normal(const QRect& normal)
{
    m_rcNormal = normal;
    return *this;
}

CRecordText& CRecordText::Reduced(const QPoint& corner)
{
    m_ptReduced = corner;
    return *this;
}

CRecordText& CRecordText::Stroked(int stroked)
{
    m_nStroked = stroked;
    return *this;
}

CRecordText& CRecordText::State(int state)
{
    m_nState = state;
    return *this;
}

CRecordText& CRecordText::Background(int kind, uint32_t color)
{
    m_nBgKind = kind;
    m_crBg = color;
    return *this;
}

CRecordText& CRecordText::Title(const QString& title)
{
    m_strTitle = title;
    return *this;
}

CRecordText& CRecordText::Author(const QString& author)
{
    m_strAuthor = author;
    return *this;
}

CRecordText& CRecordText::Moment(int64_t seconds)
{
    m_nMoment = seconds;
    return *this;
}

CRecordText& CRecordText::Alarm(int bits, int64_t seconds)
{
    m_nAlarmBits = bits;
    m_nAlarmSeconds = seconds;
    return *this;
}

CRecordText& CRecordText::Arrival(int receivedId, int readId, int withBackgroundId,
                                  int displaySeconds)
{
    m_arrival = SArrival{receivedId, readId, withBackgroundId, displaySeconds};
    return *this;
}

QString CRecordText::Text() const
{
    // Resolved here and not in Normal(), so the corner follows the final rectangle whatever the
    // order of the calls. QRect(20, 60, 230, 150) without Reduced() gives 20,60,250,210,20,60.
    const QPoint reduced = m_ptReduced.value_or(m_rcNormal.topLeft());
    // The rectangle is stored as left, top, right, bottom with right and bottom outside it.
    QStringList fields{QString::number(m_rcNormal.left()),
                       QString::number(m_rcNormal.top()),
                       QString::number(m_rcNormal.left() + m_rcNormal.width()),
                       QString::number(m_rcNormal.top() + m_rcNormal.height()),
                       QString::number(reduced.x()),
                       QString::number(reduced.y()),
                       QString::number(m_nStroked),
                       QString::number(m_nState),
                       QString::number(m_nBgKind),
                       QString::number(m_crBg),
                       QStringLiteral(" "),
                       m_strTitle,
                       m_strAuthor,
                       QString::number(m_nMoment),
                       QString::number(m_nAlarmBits),
                       QString::number(m_nAlarmSeconds)};
    // Without Arrival() the record ends at FieldAlarmMoment, 16 fields in all; with it there are
    // 20.
    if (m_arrival)
        fields << QString::number(m_arrival->m_nReceivedId) << QString::number(m_arrival->m_nReadId)
               << QString::number(m_arrival->m_nWithBackgroundId)
               << QString::number(m_arrival->m_nDisplaySeconds);
    return fields.join(QLatin1Char(','));
}

QStringList CRecordText::Fields(const QString& record)
{
    // Empty fields are kept, so an empty title leaves the later indexes right. Commas are not
    // escaped: one inside a title or author moves the fields after it.
    return record.split(QLatin1Char(','));
}
