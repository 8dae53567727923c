#pragma once
// The text editor a new settings file starts with: one that opens its own
// window, since the program has no terminal to lend a terminal editor.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace winzarv {

// A command line with "%FILE%" for the file: the desktop's default
// application for text/plain (as `xdg-mime query default text/plain` names
// it) when it is a graphical program that is installed; else the first
// installed of gedit, kate, mousepad, pluma and xed; else "xdg-open %FILE%".
// A desktop entry with Terminal=true, or whose program is a terminal program
// (vim, nano, ...), is never taken. Programs are looked up on the PATH of
// `environment`, desktop entries in its XDG data directories.
QString GraphicalTextEditorCommand(
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

// The command line of the desktop entry `desktopFile` with "%FILE%" for its
// file argument, or empty when the entry does not start a graphical program
// installed on the PATH of `environment`.
QString GraphicalCommandOfDesktopEntry(const QString& desktopFile,
                                       const QProcessEnvironment& environment);

// The file of the desktop entry `desktopId` ("org.gnome.gedit.desktop") in
// the XDG data directories of `environment`, or empty.
QString DesktopEntryFile(const QString& desktopId, const QProcessEnvironment& environment);

} // namespace winzarv
