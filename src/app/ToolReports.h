#pragma once
// The tool's report files in the run directory: "error.txt" with its error
// and warning lines, and "output.txt" with its general output.

#include <optional>
#include <QString>

namespace winzarv {

struct Services;
class ExternalTools;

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

class ToolReports
{
public:
    static QString errorFileName() { return QStringLiteral("error.txt"); }
    static QString outputFileName() { return QStringLiteral("output.txt"); }
    // The copy of "output.txt" handed to the text editor, which may read it
    // after the scan has deleted the original.
    static QString outputCopyName() { return QStringLiteral("output-copy.txt"); }

    // Shows the errors and warnings of error.txt one box at a time (Cancel at a
    // warning stops), deletes a non-empty error.txt, opens a copy of
    // output.txt in the text editor and deletes output.txt. A tool that
    // crashed or ended with a failing status without an error line of its own
    // gets one box that says so, so a failed run is never taken for a good one.
    static void Scan(Services& services, ExternalTools& tools, const ToolEnd& end = {});

    // The text of that box, a blank first as in the report boxes.
    static QString EndedWithoutReport(const ToolEnd& end);

private:
    enum class ErrorFileResult
    {
        NoError,
        ErrorShown,
        Stopped // Cancel at a warning
    };
    static ErrorFileResult ShowErrorFile(Services& services, const QString& errorFile);
    static void HandOverOutput(Services& services, ExternalTools& tools, const QString& outputFile);
};

} // namespace winzarv
