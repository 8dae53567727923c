/*
 * Moves a section's rows between a directive file and a QListWidget, whose item texts are what a
 * later save writes. LoadSection replaces the items, RemoveEntry takes one out of the list and may
 * delete its file on disk, and SaveSection writes back the rows that remain. A removal therefore
 * reaches the directive file only through a later SaveSection.
 */
#include "shared/ui/SectionList.h"

#include "platform/FileOps.h"
#include "platform/MessageService.h"
#include "shared/directive/DirectiveFile.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace winzarv {

void LoadSection(QWidget* list, const QString& file, const QString& section, int mode,
                 QString* error)
{
    auto* box = qobject_cast<QListWidget*>(list);
    if (!box)
        return;
    const SectionRows read = LoadSectionRows(file, section, mode);
    if (!read.error.isEmpty() && error)
        *error = read.error;
    if (!read.found)
        return;
    box->clear();
    // One insertion for the whole section: a section of sprites holds
    // thousands of rows.
    box->addItems(read.rows);
    if (box->count() > 0)
        box->setCurrentRow(0);
}

QStringList SectionRowsOf(QWidget* list)
{
    QStringList rows;
    auto* box = qobject_cast<QListWidget*>(list);
    if (!box)
        return rows;
    rows.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        rows.append(box->item(i)->text());
    return rows;
}

bool SaveSection(QWidget* list, const QString& file, const QString& section, QString* error)
{
    // Without this test the empty list SectionRowsOf gives for another control would be written as
    // the section.
    if (!qobject_cast<QListWidget*>(list))
        return true;
    return SaveSectionRows(file, section, SectionRowsOf(list), error);
}

bool RemoveEntry(QWidget* list, const QString& dir, const QString& ext, MessageService& messages)
{
    auto* box = qobject_cast<QListWidget*>(list);
    if (!box)
        return false;
    const QList<QListWidgetItem*> selected = box->selectedItems();
    if (selected.isEmpty())
        return false;
    const int row = box->row(selected.first());
    const DirectiveEntry entry = ParseEntryLine(box->item(row)->text());
    if (!entry.repeat) {
        const QString path = PathJoin(dir, entry.file + ext);
        if (FileExists(path)) {
            const MessageAnswer answer =
                messages.show({path, QStringLiteral("File Deletion"), MessageIcon::Question,
                               MessageButtons::OkCancel, MessageAnswer::Cancel});
            QString deleteError;
            // Only a confirmed deletion that fails keeps the row; after Cancel the file stays and
            // the row still goes.
            if (answer == MessageAnswer::Ok && !DeleteFileReporting(path, &deleteError)) {
                messages.error(deleteError);
                return false;
            }
        }
    }
    // The row at the same position, if any, becomes the selected one and
    // runs the list's selection handling; none is selected otherwise.
    {
        // Quiet while the row goes, and reset to -1 so that the call below is a real change of row
        // and signals it, even if Qt had already moved the current row there.
        const QSignalBlocker quiet(box);
        delete box->takeItem(row);
        box->setCurrentRow(-1);
    }
    if (row < box->count())
        box->setCurrentRow(row);
    return true;
}

} // namespace winzarv
