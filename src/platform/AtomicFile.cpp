#include "platform/AtomicFile.h"

#include <QFile>
#include <QSaveFile>

namespace winzarv {

namespace {

bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(path, reason);
}

// Every byte written, or the writing cancelled.
bool writeAll(QSaveFile& out, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = out.write(data, size);
        if (written <= 0) {
            out.cancelWriting();
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

QString reasonOf(const QSaveFile& out)
{
    // A short write leaves no error code behind; say what it means.
    return out.error() == QFileDevice::NoError ? QStringLiteral("the disk is full")
                                               : out.errorString();
}

} // namespace

bool AtomicFile::write(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, cannotWrite(path, out.errorString()));
    if (!writeAll(out, content.constData(), content.size()) || !out.commit())
        return fail(error, cannotWrite(path, reasonOf(out)));
    return true;
}

bool AtomicFile::copy(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, cannotWrite(target, out.errorString()));
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0) {
            out.cancelWriting();
            return fail(error, QStringLiteral("Cannot read %1: %2").arg(source, in.errorString()));
        }
        if (got == 0)
            break;
        if (!writeAll(out, buffer, got))
            return fail(error, cannotWrite(target, reasonOf(out)));
    }
    if (!out.commit())
        return fail(error, cannotWrite(target, reasonOf(out)));
    return true;
}

} // namespace winzarv
