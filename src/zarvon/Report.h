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
    // file these do nothing. The file is a new one of the run's own, or one
    // an earlier run wrote or a window made (a regular file of this user,
    // not a link, without other names, empty or of progress lines only),
    // written afresh; anything else is refused
    // (`Refused`, *failure naming it): a file of the user's, a link, a FIFO
    // or a device is never written. `NotMade` when a new file cannot be made.
    // A failing write of the progress changes nothing else of the run: the
    // progress stops, with a warning.
    enum class ProgressFile
    {
        Opened,
        NotMade,
        Refused
    };
    ProgressFile openProgressFile(const QString& path, QString* failure);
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
    std::shared_ptr<int> progressFile_; // the descriptor, closed with the last copy
    QString progressPath_;
    QByteArray phase_;
    qint64 done_ = 0;
    qint64 total_ = 0;
    QElapsedTimer sinceWritten_;
    void writeProgress(const QByteArray& line);
};

} // namespace winzarv
