#pragma once
// The tool's report: output lines, and error and warning lines in the form
// the window's report scan reads ("Error: *** MESSAGE ***",
// "Warning: ** MESSAGE **"). Collected here and written at the end, to the
// console or to "output.txt" and "error.txt".

#include <cstdio>
#include <memory>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace winzarv {

class Report
{
public:
    explicit Report(int verbosity = 2) : verbosity_(verbosity) {}

    void error(const QString& message);
    void warning(const QString& message);
    void output(const QString& line) { output_ << line; }
    // Progress, shown from verbosity `level` on.
    void progress(const QString& line, int level = 3);

    // The progress of a run for a window that follows it (-progress FILE):
    // lines "PHASE DONE TOTAL" appended to the file while the run goes on,
    // and "written N" when an operation has written N entries. Without a
    // file these do nothing. False (with *failure) when the file cannot be
    // made.
    bool openProgressFile(const QString& path, QString* failure);
    void beginPhase(const char* phase, qint64 total);
    // One more of the phase's total done; written at most every few
    // hundredths of a second, so that a fast loop does not wait on it.
    void step();
    void endPhase();
    void entriesWritten(qint64 entries);

    int errorCount() const { return errors_; }
    int warningCount() const { return warnings_; }
    const QStringList& outputLines() const { return output_; }
    const QStringList& problemLines() const { return problems_; }

    // Writes "output.txt" and "error.txt" in `directory` (CR LF lines).
    bool writeFiles(const QString& directory, QString* failure) const;
    void writeConsole() const;

private:
    int verbosity_;
    int errors_ = 0;
    int warnings_ = 0;
    QStringList output_;
    QStringList problems_;
    std::shared_ptr<std::FILE> progressFile_;
    QByteArray phase_;
    qint64 done_ = 0;
    qint64 total_ = 0;
    QElapsedTimer sinceWritten_;
    void writeProgress(const QByteArray& line);
};

} // namespace winzarv
