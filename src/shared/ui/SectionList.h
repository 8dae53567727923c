#pragma once
// The creation-directive section shown in a list box: one EntryRow per item,
// in file order. Each procedure does nothing for a control that is not a
// list box (QListWidget).

#include <QString>

class QWidget;

namespace winzarv {

class MessageService;

// Fills the list with the section's rows and selects the first one. The list
// keeps its rows when the file or the section is missing. A file that cannot
// be read sets *error (and changes nothing).
void LoadSection(QWidget* list, const QString& file, const QString& section, int mode,
                 QString* error = nullptr);

// Writes the list's rows as the section (see SaveSectionRows). False with
// *error when the file could not be written; it is then as it was.
bool SaveSection(QWidget* list, const QString& file, const QString& section,
                 QString* error = nullptr);

// Removes the selected row; for a row without the repeat mark it first offers
// to delete the entry's file, dir joined with file part + ext ("File
// Deletion"). A confirmed deletion that fails is reported and the row stays.
// Returns whether a row was removed.
bool RemoveEntry(QWidget* list, const QString& dir, const QString& ext, MessageService& messages);

// The rows of a list box, in order (empty for another control).
QStringList SectionRowsOf(QWidget* list);

} // namespace winzarv
