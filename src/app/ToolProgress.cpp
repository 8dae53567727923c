/*
 * Follows a growing text file by its byte offset, keeping an unfinished last line until the rest
 * arrives. start() sets the path and resets the counts; each read() passes whole lines to take().
 */
#include "app/ToolProgress.h"

#include <QFile>
#include <QList>

namespace winzarv {

void ToolProgress::start(const QString& path)
{
    *this = ToolProgress();
    m_path = path;
    QFile::remove(path);
}

void ToolProgress::read()
{
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    if (file.size() < m_offset) {
        // Written anew: read it from its start.
        m_offset = 0;
        m_partial.clear();
    }
    if (!file.seek(m_offset))
        return;
    const QByteArray added = file.readAll();
    m_offset += added.size();
    // A read may end inside a line: "LUMPS 3 1" waits here, and once "0\n" arrives it is taken as
    // 3 of 10, not 3 of 1.
    m_partial += added;
    qsizetype end;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        take(m_partial.left(end).trimmed());
        m_partial.remove(0, end + 1);
    }
}

void ToolProgress::take(const QByteArray& line)
{
    const QList<QByteArray> words = line.split(' ');
    bool ok = false;
    if (words.size() == 2 && words.at(0) == "written") {
        const qint64 written = words.at(1).toLongLong(&ok);
        if (ok && written >= 0)
            m_written = written;
        return;
    }
    if (words.size() != 3)
        return;
    bool totalOk = false;
    const qint64 done = words.at(1).toLongLong(&ok);
    const qint64 total = words.at(2).toLongLong(&totalOk);
    // A line that fails here changes nothing, so the last good progress stays.
    if (!ok || !totalOk || done < 0 || total < 0 || done > total)
        return;
    m_phase = QString::fromLatin1(words.at(0));
    m_done = done;
    m_total = total;
}

} // namespace winzarv
