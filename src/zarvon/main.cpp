// zarvon: the command-line WAD builder and extractor. Runs the in-place
// changes, the listing, -help and -version itself, on Qt Core alone; hands
// every other operation, with its whole command line, to zarvon-full.

#include "platform/AtomicFile.h"
#include "zarvon/ProgramStart.h"
#include "zarvon/ZarvonTool.h"

#include <cerrno>
#include <cstring>
#include <QCoreApplication>
#include <QStringList>
#include <unistd.h>

namespace {

// Replaces this process with zarvon-full: beside this program (a build
// tree), else where it is installed; returns only when neither starts.
int RunFullTool(int argc, char** argv)
{
    const std::string directory = winzarv::OwnDirectory();
    std::string tried;
    for (const char* relative : {"zarvon-full", WINZARV_FULL_TOOL}) {
        const std::string path = directory + "/" + relative;
        if (directory.empty() || access(path.c_str(), X_OK) != 0)
            continue;
        execv(path.c_str(), argv);
        tried = "cannot run " + path + ": " + std::strerror(errno);
    }
    if (tried.empty())
        tried = "cannot find zarvon-full beside " + directory + "/zarvon or in " + directory +
                "/" + WINZARV_FULL_TOOL;
    winzarv::ReportStartFailure("zarvon", argc, argv, tried);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<winzarv::ZarvonOptions> options =
        winzarv::ParseZarvonOptions(arguments, &error);
    if (options && winzarv::NeedsFullTool(options->operation))
        return RunFullTool(argc, argv);

    // A stopped run (the window's Stop, a closed terminal, Ctrl+C) leaves no
    // temporary file behind; before any thread starts.
    winzarv::RemoveTemporaryFilesOnSignals();
    QCoreApplication application(argc, argv);
    // A file-size limit makes a write fail with "File too large", reported
    // like any other failed write, instead of killing the tool.
    winzarv::IgnoreFileSizeSignal();
    return winzarv::RunZarvonTool(QCoreApplication::arguments().mid(1), nullptr);
}
