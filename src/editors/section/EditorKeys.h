#pragma once
// The tooltips and keyboard shortcuts of the section editors' commands, in
// one table: every button, list and other control of an editor gets the
// tooltip that says what it does, and every command a key (beside the
// mnemonics of the captions), told in the tooltip too. The help file lists
// the same keys.

#include <QList>
#include <QString>

class QWidget;

namespace winzarv {

struct EditorKey
{
    const char* editor;  // the editor's object name, or nullptr for every editor
    const char* control; // the object name of the control or action
    const char* tip;     // what it does
    const char* keys;    // the shortcut (QKeySequence text), or nullptr
};

// The whole table, for the help file's list and its test.
const QList<EditorKey>& EditorKeys();

// Gives the editor's controls their tooltips (a control that has one keeps
// it) and its commands their keys: a key presses its button while the button
// can be pressed, and a list's context-menu command works on the list that
// has the focus.
void AddEditorKeys(QWidget* editor);

} // namespace winzarv
