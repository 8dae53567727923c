#pragma once
// A WAD opened for a change in place: writes at given offsets, flushes to
// disk, cuts back. Every write and every cut counts as one write call.
//
// Test hook: when the environment variable ZARVON_FAULT_AFTER_WRITES holds a
// number n > 0, the process stops (_exit, status 86) right after its n-th
// write call, so that a test can see what a crash at that moment leaves.
// Nothing but the tests sets it.

#include "platform/FileOps.h"

#include <optional>
#include <QByteArray>
#include <QString>

namespace winzarv {

class InPlaceFile
{
public:
    InPlaceFile();
    ~InPlaceFile();
    InPlaceFile(const InPlaceFile&) = delete;
    InPlaceFile& operator=(const InPlaceFile&) = delete;

    // Opens the WAD for reading and writing. A file that is not the user's
    // to change (NotOwnFileReason, decided on the descriptor that is then
    // written) or not a regular file is refused with
    // NotChangedInPlace's message; so is, when `expected` is given, another
    // file than the one the change was planned from (the path was made to
    // name another file meanwhile), with a message of its own.
    bool open(const QString& path, QString* error,
              const std::optional<FileIdentity>& expected = std::nullopt);
    bool writeAt(qint64 pos, const QByteArray& data, QString* error);
    // Waits until the data written so far is on the disk.
    bool sync(QString* error);
    bool truncate(qint64 length, QString* error);

private:
    void countWrite();
    QString failure(const QString& what) const;

    int fd_ = -1;
    QString path_;
    int writes_ = 0;
    int faultAfterWrites_ = 0;
};

inline constexpr int kFaultExitStatus = 86;

// The refusal of a change in place of path, for `reason` (NotOwnFileReason's).
QString NotChangedInPlace(const QString& path, const QString& reason);

} // namespace winzarv
