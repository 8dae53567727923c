#pragma once
// The tool's report: output lines, and error and warning lines in the form
// the window's report scan reads ("Error: *** MESSAGE ***",
// "Warning: ** MESSAGE **"). Collected here and written at the end, to the
// console or to "output.txt" and "error.txt".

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
};

} // namespace winzarv
