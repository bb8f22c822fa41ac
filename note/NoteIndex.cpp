/*
 * Keeps the searchable list of notes and offers it to a view as a table. CNoteIndex holds the
 * entries in sorted order, a case-folded copy of each title and text at the same position, and the
 * visible rows as positions into the entries. Any change to the entries therefore sorts first,
 * which rebuilds the folded copies, and then filters from scratch, because old positions no longer
 * hold. CNoteFindModel wraps each change in a model reset and reads its cells through the visible
 * rows.
 */
#include "NoteIndex.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <numeric>

namespace {

// A note's last change first; equal moments by number, so the order never flickers.
bool Before(const SNoteEntry& a, const SNoteEntry& b)
{
    // Notes 5 and 3 changed at 10:00 and note 7 at 10:05 are listed as 7, 3, 5.
    if (a.dtChanged != b.dtChanged)
        return a.dtChanged > b.dtChanged;
    return a.nId < b.nId;
}

} // namespace

QStringList CNoteIndex::Words(const QString& query)
{
    // Only blanks separate words, and runs of them leave no empty word: "  Red  CAR" gives "red"
    // and "car". A blank query gives no words at all.
    return query.toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString CNoteIndex::StateText(const SNoteEntry& entry)
{
    // The parts keep this fixed order, for example "reduced, alarm 14:30"; an entry to which none
    // applies gives an empty text.
    QStringList parts;
    if (entry.bReduced)
        parts << QCoreApplication::translate("CNoteIndex", "reduced");
    if (entry.bLocked)
        parts << QCoreApplication::translate("CNoteIndex", "locked");
    if (entry.bAlarm)
        parts
            << (entry.strAlarmAt.isEmpty()
                    ? QCoreApplication::translate("CNoteIndex", "alarm")
                    : QCoreApplication::translate("CNoteIndex", "alarm %1").arg(entry.strAlarmAt));
    if (!entry.strFrom.isEmpty())
        parts << QCoreApplication::translate("CNoteIndex", "from %1").arg(entry.strFrom);
    return parts.join(QStringLiteral(", "));
}

namespace {

// A locked note's text stays out of the list, whoever made its entry.
SNoteEntry Scrubbed(SNoteEntry entry)
{
    // The folded copies are made from the cleaned entry, so a search cannot find a locked note by
    // its text either. The title stays and can be found.
    if (entry.bLocked) {
        entry.strText.clear();
        entry.strFirstLine.clear();
    }
    return entry;
}

} // namespace

void CNoteIndex::SetEntries(QList<SNoteEntry> entries)
{
    // Keys must be distinct in the list given: unlike Apply, this does not merge entries with the
    // same key.
    m_aEntries.clear();
    m_aEntries.reserve(entries.size());
    for (SNoteEntry& entry : entries)
        m_aEntries.append(Scrubbed(std::move(entry)));
    Sort();
    Refilter(false);
}

void CNoteIndex::Put(SNoteEntry entry)
{
    Apply({std::move(entry)}, {});
}

bool CNoteIndex::Remove(quintptr key)
{
    const qsizetype before = m_aEntries.size();
    Apply({}, {key});
    // Nothing is added in this call, so a changed size can only mean that the key was found.
    return m_aEntries.size() != before;
}

void CNoteIndex::Apply(const QList<SNoteEntry>& changed, const QList<quintptr>& gone)
{
    // Removal comes first because it shifts positions, and the map below must hold the final ones.
    // A key in both lists is removed and then added anew.
    if (!gone.isEmpty()) {
        const QSet<quintptr> goneKeys(gone.begin(), gone.end());
        m_aEntries.removeIf([&](const SNoteEntry& e) { return goneKeys.contains(e.key); });
    }
    if (!changed.isEmpty()) {
        QHash<quintptr, qsizetype> at;
        for (qsizetype i = 0; i < m_aEntries.size(); ++i)
            at.insert(m_aEntries[i].key, i);
        for (const SNoteEntry& entry : changed) {
            const auto it = at.constFind(entry.key);
            if (it != at.constEnd()) {
                m_aEntries[*it] = Scrubbed(entry);
            } else {
                // The new position is recorded at once, so a second entry with the same key in
                // this call replaces the first instead of being listed twice.
                at.insert(entry.key, m_aEntries.size());
                m_aEntries.append(Scrubbed(entry));
            }
        }
    }
    Sort();
    Refilter(false);
}

void CNoteIndex::Sort()
{
    std::stable_sort(m_aEntries.begin(), m_aEntries.end(), Before);
    // Rebuilt in full after each sort: Refilter reads entry i and folded copy i as the same note.
    m_aFolded.resize(m_aEntries.size());
    for (qsizetype i = 0; i < m_aEntries.size(); ++i) {
        const SNoteEntry& entry = m_aEntries[i];
        m_aFolded[i].title = entry.strTitle.toCaseFolded();
        m_aFolded[i].text = entry.strText.toCaseFolded();
    }
}

void CNoteIndex::SetQuery(const QString& query)
{
    const QString folded = query.toCaseFolded();
    // Every note that matches a longer query matched the shorter one it starts with.
    const bool narrower = !m_strQuery.isEmpty() && folded.startsWith(m_strQuery.toCaseFolded());
    m_strQuery = query;
    m_aWords = Words(query);
    Refilter(narrower);
}

void CNoteIndex::Refilter(bool withinVisible)
{
    const auto matches = [this](qsizetype i) {
        const SFolded& f = m_aFolded[i];
        // Each word may match in either place: "red car" finds a note with "red" in its title and
        // "car" in its text.
        for (const QString& word : std::as_const(m_aWords))
            if (!f.title.contains(word) && !f.text.contains(word))
                return false;
        return true;
    };
    if (!withinVisible) {
        m_aVisible.resize(m_aEntries.size());
        std::iota(m_aVisible.begin(), m_aVisible.end(), qsizetype(0));
    }
    if (m_aWords.isEmpty())
        return;
    // remove_if keeps the order of what remains, so the visible rows stay sorted without another
    // sort.
    m_aVisible.erase(std::remove_if(m_aVisible.begin(), m_aVisible.end(),
                                    [&](qsizetype i) { return !matches(i); }),
                     m_aVisible.end());
}

qsizetype CNoteIndex::RowOf(quintptr key) const
{
    // Gives the row among the visible notes, so a note that the query filters out yields -1 just
    // like an unknown key.
    for (qsizetype row = 0; row < m_aVisible.size(); ++row)
        if (m_aEntries[m_aVisible[row]].key == key)
            return row;
    return -1;
}

void CNoteFindModel::SetQuery(const QString& query)
{
    beginResetModel();
    m_index.SetQuery(query);
    endResetModel();
}

void CNoteFindModel::SetEntries(QList<SNoteEntry> entries)
{
    beginResetModel();
    m_index.SetEntries(std::move(entries));
    endResetModel();
}

void CNoteFindModel::Apply(const QList<SNoteEntry>& changed, const QList<quintptr>& gone)
{
    // A reset makes views drop their selection and current row, so an empty change must not cause
    // one.
    if (changed.isEmpty() && gone.isEmpty())
        return;
    beginResetModel();
    m_index.Apply(changed, gone);
    endResetModel();
}

int CNoteFindModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a cell has no rows below it.
    return parent.isValid() ? 0 : int(m_index.VisibleCount());
}

int CNoteFindModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColCount;
}

QVariant CNoteFindModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_index.VisibleCount())
        return {};
    const SNoteEntry& entry = m_index.Visible(index.row());
    // The key is the same for each column, so it is answered before the column is looked at.
    if (role == KeyRole)
        return QVariant::fromValue(entry.key);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case ColTitle:
        return entry.strTitle.trimmed();
    case ColText:
        return entry.strFirstLine;
    case ColState:
        return CNoteIndex::StateText(entry);
    case ColChanged:
        return entry.dtChanged.isValid() ? QLocale().toString(entry.dtChanged, QLocale::ShortFormat)
                                         : QString();
    default:
        return {};
    }
}

QVariant CNoteFindModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ColTitle:
        return tr("Title");
    case ColText:
        return tr("Text");
    case ColState:
        return tr("State");
    case ColChanged:
        return tr("Last change");
    default:
        return {};
    }
}
