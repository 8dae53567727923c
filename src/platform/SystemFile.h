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
// exist is not refused here.
QString NotOwnFileReason(const QString& path);

} // namespace winzarv
