#pragma once
// File and path operations shared by every window. Lookups of existing files
// and directories ignore the case of each path component (DOS names), after
// trying the exact path first. Every file-system error reads as "not found".

#include <QString>

namespace winzarv {

class MessageService;

bool FileExists(const QString& path);
bool DirExists(const QString& path);
QString PathJoin(const QString& dir, const QString& name);
QString FileNamePart(const QString& path);
QString ReplaceText(const QString& text, const QString& find, const QString& repl);

// The existing file or directory a path names, looked up without regard to
// case; empty when there is none.
QString ExistingPath(const QString& path);
// The path to write: an existing file whose name differs only in case, else
// the path as given.
QString PathForWrite(const QString& path);

// Asks "File Deletion" (question icon, OK/Cancel, Cancel default) and deletes
// on OK. A deletion that fails is reported with a message.
void AskDeleteFile(MessageService& messages, const QString& file);

// Copies source over target (replacing it) through a temporary file beside
// the target. Copying a file onto itself leaves it intact and succeeds.
bool CopyFileReplacing(const QString& source, const QString& target, QString* error);

// True when both paths name one existing file: the same file through another
// spelling of its name, another case (DOS names), a symbolic or a hard link.
// Compared by device and inode, not by text; false when either is missing.
bool SameFile(const QString& a, const QString& b);

// Deletes a file; false with *error when it exists and cannot be deleted.
bool DeleteFileReporting(const QString& path, QString* error);

} // namespace winzarv
