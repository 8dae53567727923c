#pragma once
// The tool's progress while it runs, as it writes it to the file the window
// names with -progress: lines "PHASE DONE TOTAL" and, at the end,
// "written N". Read again at every poll from where the last read stopped.

#include <QByteArray>
#include <QString>

namespace winzarv {

class ToolProgress
{
public:
    // Follows `path` from its start; an old file of that name is removed.
    void start(const QString& path);
    // Reads the whole lines added since the last read.
    void read();

    const QString& phase() const { return m_phase; }
    qint64 done() const { return m_done; }
    qint64 total() const { return m_total; }     // 0 until a phase has begun
    qint64 written() const { return m_written; } // -1 when not told

private:
    void take(const QByteArray& line);

    QString m_path;
    qint64 m_offset = 0;
    QByteArray m_partial;
    QString m_phase;
    qint64 m_done = 0;
    qint64 m_total = 0;
    qint64 m_written = -1;
};

} // namespace winzarv
