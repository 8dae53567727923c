#pragma once
// The identification box of the section editors: an editable combo box whose
// rows are name patterns with a description ("DEMO#    Game Demo"). It shows
// what the selected entry is and is the field in which a new entry's name is
// made. Each procedure does nothing for a control that is not a combo box.

#include <QString>

class QComboBox;
class QWidget;

namespace winzarv {

class MessageService;

void AddIdentRow(QWidget* box, const QString& pattern, const QString& info);

// Selects the first row whose pattern matches the name, or none. Pending
// window events run during a search only when it takes noticeably long.
void IdentifyEntry(QWidget* box, const QString& name);

// Puts the text cursor just before the first "#" of the box's text, with
// nothing selected.
void CaretToHash(QWidget* box);

// The key-press filter of a name box: the key when it may overtype the "#"
// just after the cursor in the first 8 columns (which it then selects), else
// 0 (discard).
int HashKeyFilter(QWidget* box, int key);

// The entry name the box holds, or "" when it holds none or still holds a
// "#" (which is reported: "Replace all '#' by valid characters in ...").
QString GetEntryName(QWidget* box, MessageService& messages);

// Prepares an editable combo box as an identification box: no completion, no
// insertion of typed text as a row.
void SetUpIdentBox(QComboBox* box);

// Makes the box a filtered name box: every change of its text runs
// CaretToHash, and every key that reaches the box or its open list (typed
// characters, Backspace, Delete, pasted text) passes HashKeyFilter.
void MakeFilteredNameBox(QComboBox* box);

} // namespace winzarv
