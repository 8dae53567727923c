#pragma once
// File and path operations of both programs. Lookups of existing files and
// directories ignore the case of each path component, as DOS did (the
// settings, directive files and the user's habits name "DOOM2.WAD" for a file
// that Linux stores as "doom2.wad"), after trying the exact path first. Every
// file-system error reads as "not found".

#include <optional>
#include <QString>
#include <sys/types.h>

namespace winzarv {

class MessageService;

bool FileExists(const QString& path);
bool DirExists(const QString& path);
QString PathJoin(const QString& dir, const QString& name);
QString FileNamePart(const QString& path);
QString ReplaceText(const QString& text, const QString& find, const QString& repl);

// The existing file or directory a path names: the exact path when it
// exists, else the path whose components each match the given ones without
// regard to case (an exact component wins over another spelling; of several
// spellings, the alphabetically first). Empty when there is none. A relative
// path stays relative.
QString ExistingPath(const QString& path);
// The same for a file only: empty when the path names a directory or nothing.
QString ExistingFile(const QString& path);
// The path to write: the existing file whose name differs only in case, else
// the path as given, its directory part looked up without regard to case so
// that the file goes beside its siblings.
QString PathForWrite(const QString& path);

// Asks "File Deletion" (question icon, OK/Cancel, Cancel default) and deletes
// on OK. A deletion that fails is reported with a message.
void AskDeleteFile(MessageService& messages, const QString& file);

// Moves a file into the user's trash of the desktop (XDG), made when missing
// as the desktops make it; *trashed gives where it went. False, the file left
// where it was, when there is no such trash (Qt's own would otherwise take
// the file into a trash of the current directory or of the mount point).
bool MoveToDesktopTrash(const QString& path, QString* trashed = nullptr);

// Copies source over target (replacing it) through a temporary file beside
// the target. Copying a file onto itself leaves it intact and succeeds.
// With linkRoot given, a target that is a link leading out of that
// directory is replaced by the copy, never written through.
bool CopyFileReplacing(const QString& source, const QString& target, QString* error,
                       const QString& linkRoot = QString());

// A file as the system knows it: the same file through another path, another
// case of its name, a symbolic or a hard link has the same identity.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file the path names as it stands (links followed);
// none when there is no such file or the path is empty.
std::optional<FileIdentity> IdentityOf(const QString& path);

// True when both paths name one existing file: the same file through another
// spelling of its name, another case (DOS names), a symbolic or a hard link.
// Compared by identity, not by text; false when either is missing.
bool SameFile(const QString& a, const QString& b);

// Deletes a file; false with *error when it exists and cannot be deleted.
bool DeleteFileReporting(const QString& path, QString* error);

// Whether the path names a directory itself, owned by the user, and not a
// symbolic link to one.
bool IsOwnDirectory(const QString& path);
// Removes a directory of the user's own and everything in it, never through
// a symbolic link: a link inside is removed as the link it is, a directory
// of another owner inside is left with what it holds, and a path that is a
// link or not the user's own directory is not touched. False when anything
// stayed.
bool RemoveOwnDirectory(const QString& path);

} // namespace winzarv
