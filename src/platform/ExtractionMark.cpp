/*
 * Records in a text file inside the data directory that an extraction is under way, and turns a
 * record still found there into advice for the user; that file is the state the functions share,
 * so it outlives a program that stops halfway.
 */
#include "platform/ExtractionMark.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

namespace winzarv {

QString ExtractionMarkPath(const QString& dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral(".zarvon-extracting"));
}

bool SetExtractionMark(const QString& dataDirectory, const QString& wad, QString* error)
{
    const QString text =
        QStringLiteral("zarvon is extracting %1 into this directory. If this file stays, the "
                       "extraction did not finish: extract again before building.\n")
            .arg(wad);
    return AtomicFile::writeUnflushed(ExtractionMarkPath(dataDirectory), text.toUtf8(), error,
                                      dataDirectory);
}

void RemoveExtractionMark(const QString& dataDirectory)
{
    QFile::remove(ExtractionMarkPath(dataDirectory));
}

QString UnfinishedExtraction(const QString& dataDirectory)
{
    const QString mark = ExtractionMarkPath(dataDirectory);
    // Without the empty test the mark would be looked up in the current directory, which is where
    // QDir places an empty path.
    if (dataDirectory.isEmpty() || !QFileInfo(mark).isFile())
        return QString();
    return QStringLiteral(
               "An extraction into %1 did not finish: its entry files may be a mix of two WADs. "
               "Extract the WAD again to finish it (the directive file there now is then kept "
               "as wadinfo.bak); or, if you know the files are whole, delete %2.")
        .arg(QDir::toNativeSeparators(dataDirectory), mark);
}

} // namespace winzarv
