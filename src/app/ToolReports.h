#pragma once
// The tool's report files in the run directory: "error.txt" with its error
// and warning lines, and "output.txt" with its general output.

#include <optional>
#include <QString>
#include <QStringList>

namespace winzarv {

struct Services;

struct ReportLine
{
    enum class Kind
    {
        Error,
        Warning
    };
    Kind kind;
    QString shownText; // a blank followed by the message
};

// An error line "Error: *** message ***" or a warning line
// "Warning: ** message **", matched as the whole line, character for
// character (a trailing blank makes it neither); nothing for any other line.
std::optional<ReportLine> ParseReportLine(const QString& line);

// How the tool's process ended, as far as the reports care.
struct ToolEnd
{
    bool crashed = false; // killed by a signal
    int exitCode = 0;
};

// What a run left: its output and its error file, whole.
struct ToolReport
{
    QStringList output;
    QStringList problems;    // every line of error.txt
    int errors = 0;          // its error lines
    int warnings = 0;        // its warning lines
    bool endedBadly = false; // crashed, or a failing status

    bool failed() const { return errors > 0 || endedBadly; }
    bool isEmpty() const { return output.isEmpty() && problems.isEmpty(); }
    // The output, then the error file's lines, CR LF: what a viewer shows.
    QByteArray text() const;
};

class ToolReports
{
public:
    static QString errorFileName() { return QStringLiteral("error.txt"); }
    static QString outputFileName() { return QStringLiteral("output.txt"); }
    // The copy of the report handed to the text editor, which may read it
    // after the scan has deleted the originals.
    static QString outputCopyName() { return QStringLiteral("output-copy.txt"); }

    // Reads the reports the tool left in `directory`, shows the errors and
    // warnings of error.txt one box at a time (Cancel at a warning stops),
    // deletes a non-empty error.txt and output.txt. A tool that crashed or
    // ended with a failing status without an error line of its own gets one
    // box that says so, so a failed run is never taken for a good one; when
    // nothing can be written into the directory, the box says that.
    static ToolReport Scan(Services& services, const QString& directory, const ToolEnd& end = {});

    // The text of that box, a blank first as in the report boxes.
    static QString EndedWithoutReport(const ToolEnd& end);

    // Why the tool cannot write its report files into `directory` ("PATH
    // cannot be written: reason"), or "" when it can: a file is made there
    // and removed again, as the tool will make its own.
    static QString UnwritableReason(const QString& directory);

private:
    static bool ShowErrorLines(Services& services, const QStringList& lines);
};

} // namespace winzarv
