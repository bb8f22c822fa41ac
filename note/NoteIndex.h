#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>

/**
 * What the find window knows of one note: enough to list it and to match it against what
 * the user types, without touching the note's window.
 */
struct SNoteEntry
{
    /** Tells the note apart from every other of this run (its window, as a number). */
    quintptr key = 0;
    int16_t nId = -1;
    QString strTitle;
    /** The first line of the text that is not blank; empty for a locked note. */
    QString strFirstLine;
    /** The whole text; never kept for a locked note, whose text must not show. */
    QString strText;
    bool bReduced = false;
    bool bLocked = false;
    bool bAlarm = false;
    /** When the alarm rings, as the user reads it; empty without an alarm. */
    QString strAlarmAt;
    /** Who sent the note when it arrived from another user; empty for one's own. */
    QString strFrom;
    QDateTime dtChanged;
};

/**
 * The notes the find window lists and the filter of what the user types. Matching is
 * case-blind; every word typed must appear in the title or the text, and a locked note
 * is found by its title only. Notes come most recently changed first.
 *
 * Headless: the window shows it through CNoteFindModel.
 */
class CNoteIndex
{
public:
    /** Replaces every entry; the filter is applied again. */
    void SetEntries(QList<SNoteEntry> entries);
    /** Adds the entry, or replaces the one with its key. */
    void Put(SNoteEntry entry);
    /** Drops the entry with that key; false when there was none. */
    bool Remove(quintptr key);
    /** Replaces or adds the entries changed and drops the keys gone, in one pass. */
    void Apply(const QList<SNoteEntry>& changed, const QList<quintptr>& gone);
    /**
     * Filters on query. A query that only adds to the previous one looks only among the
     * notes that matched that one.
     */
    void SetQuery(const QString& query);
    QString Query() const { return m_strQuery; }

    /** The entries that match the query, in list order. */
    qsizetype VisibleCount() const { return m_aVisible.size(); }
    const SNoteEntry& Visible(qsizetype row) const { return m_aEntries[m_aVisible[row]]; }
    /** The row of the note with that key among the visible ones, or -1. */
    qsizetype RowOf(quintptr key) const;
    qsizetype Count() const { return m_aEntries.size(); }

    /** The words of a query, case-folded; empty for a blank query. */
    static QStringList Words(const QString& query);
    /** The state column: reduced, locked, the alarm and the sender, as words. */
    static QString StateText(const SNoteEntry& entry);

private:
    struct SFolded
    {
        QString title;
        QString text;
    };
    void Sort();
    void Refilter(bool withinVisible);

    QList<SNoteEntry> m_aEntries;
    /** Case-folded title and text of each entry, at the same index. */
    QList<SFolded> m_aFolded;
    QList<qsizetype> m_aVisible;
    QString m_strQuery;
    QStringList m_aWords;
};

/** The visible entries of a CNoteIndex as a table: title, text, state, last change. */
class CNoteFindModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum EColumn
    {
        ColTitle,
        ColText,
        ColState,
        ColChanged,
        ColCount
    };
    /** The role that gives an entry's key. */
    static constexpr int KeyRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    CNoteIndex& Index() { return m_index; }
    const CNoteIndex& Index() const { return m_index; }

    /** Filters on query and tells the views. */
    void SetQuery(const QString& query);
    /** Replaces every entry and tells the views. */
    void SetEntries(QList<SNoteEntry> entries);
    /** Changes in place: replaces or adds the entries given, drops those keys gone. */
    void Apply(const QList<SNoteEntry>& changed, const QList<quintptr>& gone);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    CNoteIndex m_index;
};
