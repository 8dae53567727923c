#pragma once
// The entries of a section as a list model: one row per entry, in file
// order. A row shows the entry the way its editor shows it (RowForm); the
// entry itself, with every field, is what the model holds and hands out.

#include "shared/directive/SectionDocument.h"

#include <QAbstractListModel>

namespace winzarv {

// Which fields a row shows (the entry keeps them all).
enum class RowForm
{
    Full,        // name, offsets, file part and repeat mark
    NoOffsets,   // name, file part and repeat mark
    NameAndFile, // name and file part
    NameOnly,
};

// The text of an entry's row in a form.
QString RowText(const SectionEntry& entry, RowForm form);

// Why the build refuses the entry's row, or "" when it takes it: a name it
// refuses (NameRefusal), longer than 8 characters or holding a character
// that is not one byte, a file part outside the data directory. The editors change no field of a refused row and touch no
// file of it; they show it as refused.
QString RowRefusal(const SectionEntry& entry);

// The model's roles beyond Qt's: the row's refusal (RowRefusal) as a text.
inline constexpr int RefusalRole = Qt::UserRole + 1;

class SectionModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit SectionModel(RowForm form, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    const QList<SectionEntry>& entries() const { return m_entries; }
    const SectionEntry& entry(int row) const { return m_entries.at(row); }
    int rowOfId(int id) const;
    // Whether a row other than `exceptRow` keeps its data in the file part
    // `part` (its own file part, an extension after its first "." aside),
    // compared as the work directory's files are: without regard to case.
    bool filePartUsed(const QString& part, int exceptRow = -1) const;

    void setEntries(const QList<SectionEntry>& entries);
    void insertEntry(int row, const SectionEntry& entry);
    void removeEntry(int row);
    void replaceEntry(int row, const SectionEntry& entry);
    // Moves the entry at `from` so that it stands at `to`.
    void moveEntry(int from, int to);

private:
    RowForm m_form;
    QList<SectionEntry> m_entries;
};

} // namespace winzarv
