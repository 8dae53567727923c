#pragma once
// The text editor a new settings file starts with: one that opens its own
// window, since the program has no terminal to lend a terminal editor.

#include <QProcessEnvironment>
#include <QString>

namespace winzarv {

// A command line with "%FILE%" for the file: the desktop's default
// application for text/plain (as `xdg-mime query default text/plain` names
// it) when it is a graphical program that is installed; else the first
// installed of gedit, kate, mousepad, pluma and xed; else the program's own
// viewer, OwnTextViewerCommand().
// A desktop entry with Terminal=true, or whose program is a terminal program
// (vim, nano, ...), is never taken. Programs are looked up on the PATH of
// `environment`, desktop entries in its XDG data directories.
QString GraphicalTextEditorCommand(
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// "builtin-viewer %FILE%": the program's own text viewer, as the settings
// name it. It keeps the "%FILE%" that a usable command must hold.
QString OwnTextViewerCommand();
// Whether a command line of the settings names the program's own viewer.
bool IsOwnTextViewer(const QString& command);

} // namespace winzarv
