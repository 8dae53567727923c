#pragma once
// Files the program must not rewrite in place: the system's own (anything
// under /usr, where the package manager keeps what it installed) and files of
// another user. Links are followed, so a link of the user's own to a system
// file is the system file; this holds for root as for every other user.

#include <QString>

namespace winzarv {

// Why `path` is not the user's to rewrite, as the end of a sentence that
// starts with its name ("is the system's file /usr/... (under /usr)",
// "belongs to another user (...)"), or empty when it is. A file that does not
// exist is not refused here. Decided on the file opened, as
// NotOwnFileReason(int) does.
QString NotOwnFileReason(const QString& path);

// The same for the file open as `fd`: what is decided is the file itself,
// not a path that may lead elsewhere by the time it is opened again. It is
// the system's when the place the kernel has it at, on the file system
// itself (through a bind mount too), is under /usr, or when a file of root's
// on the file system of /usr has other names (a hard link made elsewhere of
// a file under /usr); another user's when its owner is not this process's
// user. A write in place opens the file, asks this, and writes through the
// same descriptor.
QString NotOwnFileReason(int fd);

} // namespace winzarv
