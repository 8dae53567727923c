/*
 * Presents a section's entries to Qt views as a flat list, holding its own copy of them. The row
 * text and the refusal are worked out from the entry at each data() call, so nothing derived has
 * to be kept up to date. Each change to the list is announced through Qt's begin/end calls or
 * dataChanged, which is what keeps attached views in step. Rows shift as entries come and go, so
 * an entry is found again by its id.
 */
#include "shared/directive/SectionModel.h"

#include <algorithm>

namespace winzarv {

QString RowText(const SectionEntry& e, RowForm form)
{
    const bool offsets = form == RowForm::Full;
    const bool repeat = form == RowForm::Full || form == RowForm::NoOffsets;
    // A repeat entry that names no file has none of its own to show.
    const QString file =
        form == RowForm::NameOnly || (e.repeat && e.file.isEmpty()) ? QString() : e.fileOrName();
    // NoOffset in both places leaves the offsets out of the shown row; the entry keeps its own.
    return FormatShownRow(e.name, offsets ? e.x : NoOffset, offsets ? e.y : NoOffset, file,
                          repeat && e.repeat, e.exactName);
}

QString RowRefusal(const SectionEntry& entry)
{
    // The first check that fails gives the reason, so an entry with several faults reports just
    // one.
    if (const QString name = NameRefusal(entry.name, entry.exactName); !name.isEmpty())
        return QStringLiteral("its name %1").arg(name);
    if (entry.name.size() > 8)
        return QStringLiteral("its name is longer than 8 characters");
    // A WAD name holds bytes: Latin-1 characters, each as its byte.
    if (std::any_of(entry.name.cbegin(), entry.name.cend(),
                    [](QChar c) { return c.unicode() > 0xFF; }))
        return QStringLiteral("its name holds a character that is not one byte");
    if (FilePartLeavesData(entry.fileOrName()))
        return QStringLiteral("it names the file %1, outside the data directory")
            .arg(MessageWord(entry.fileOrName()));
    return {};
}

SectionModel::SectionModel(RowForm form, QObject* parent) : QAbstractListModel(parent), m_form(form)
{
}

int SectionModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant SectionModel::data(const QModelIndex& index, int role) const
{
    // A view may still ask with an index from before a removal; at() would assert on such a row.
    if (!index.isValid() || index.row() >= m_entries.size())
        return {};
    const SectionEntry& entry = m_entries.at(index.row());
    if (role == Qt::DisplayRole)
        return RowText(entry, m_form);
    if (role != Qt::AccessibleTextRole && role != Qt::ToolTipRole && role != RefusalRole)
        return {};
    const QString refusal = RowRefusal(entry);
    if (role == RefusalRole)
        return refusal;
    if (role == Qt::ToolTipRole)
        return refusal.isEmpty() ? QVariant()
                                 : QVariant(QStringLiteral("Refused by the build: ") + refusal);
    // The accessible text carries the refusal within it, since a screen reader may not reach the
    // tooltip.
    return refusal.isEmpty()
               ? RowText(entry, m_form)
               : RowText(entry, m_form) + QStringLiteral(" (refused: %1)").arg(refusal);
}

int SectionModel::rowOfId(int id) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).id == id)
            return int(i);
    }
    return -1;
}

// `part` is compared as given, so it must come without an extension: a row's "WALL.BMP" is cut to
// "WALL" and matches "wall", but not "wall.bmp". A row without a file counts by its name.
bool SectionModel::filePartUsed(const QString& part, int exceptRow) const
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (i == exceptRow)
            continue;
        QString file = m_entries.at(i).fileOrName();
        const qsizetype dot = file.indexOf(QLatin1Char('.'));
        // A leading "." is no extension mark; cutting there would leave an empty name.
        if (dot > 0)
            file.truncate(dot);
        if (file.compare(part, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void SectionModel::setEntries(const QList<SectionEntry>& entries)
{
    beginResetModel();
    m_entries = entries;
    endResetModel();
}

void SectionModel::insertEntry(int row, const SectionEntry& entry)
{
    // Clamped before the announcement, so views hear the row really used: -1 becomes 0, a row past
    // the end appends.
    row = std::clamp(row, 0, int(m_entries.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(row, entry);
    endInsertRows();
}

void SectionModel::removeEntry(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.removeAt(row);
    endRemoveRows();
}

void SectionModel::replaceEntry(int row, const SectionEntry& entry)
{
    if (row < 0 || row >= m_entries.size())
        return;
    m_entries[row] = entry;
    // Without a role list Qt takes every role as changed, so text, tooltip and refusal are all
    // fetched again.
    Q_EMIT dataChanged(index(row), index(row));
}

void SectionModel::moveEntry(int from, int to)
{
    const int count = int(m_entries.size());
    // Qt turns down a move onto the same place, and endMoveRows must not follow a beginMoveRows
    // that failed.
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    // beginMoveRows names the row before which the entry goes.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    // For 1 to 3 Qt is told "before row 4", while QList takes the final place, 3.
    m_entries.move(from, to);
    endMoveRows();
}

} // namespace winzarv
