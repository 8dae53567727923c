/*
 * Reads a row's file whole into memory and turns the platform's error code into a message naming
 * the path; ReadLump leaves that message in the job and job->data untouched.
 */
#include "zarvon/RowJob.h"

#include "platform/WholeFile.h"

#include <cstring>

namespace winzarv {

std::optional<QByteArray> ReadWhole(const QString& path, QString* error)
{
    QByteArray bytes;
    if (const int code = ReadFileBytes(path, &bytes)) {
        *error = QStringLiteral("cannot read %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(code)));
        return std::nullopt;
    }
    return bytes;
}

void ReadLump(RowJob* job)
{
    if (std::optional<QByteArray> bytes = ReadWhole(job->path, &job->error))
        job->data = std::move(*bytes);
}

} // namespace winzarv
