// zarvon: the command-line WAD builder and extractor.

#include "platform/AtomicFile.h"
#include "zarvon/ZarvonTool.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    // A stopped run (the window's Stop, a closed terminal, Ctrl+C) leaves no
    // temporary file behind; before any thread starts.
    winzarv::RemoveTemporaryFilesOnSignals();
    // QImage needs a Gui application object only for fonts and screens, not
    // for reading and writing pictures: a core application serves.
    QCoreApplication application(argc, argv);
    // A file-size limit makes a write fail with "File too large", reported
    // like any other failed write, instead of killing the tool.
    winzarv::IgnoreFileSizeSignal();
    return winzarv::RunZarvonTool(QCoreApplication::arguments().mid(1));
}
