// zarvon-full: the operations of zarvon that read and write picture and
// sound files, started by zarvon with its whole command line.

#include "platform/AtomicFile.h"
#include "zarvon/FullOperations.h"
#include "zarvon/ZarvonTool.h"

#include <malloc.h>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    // A stopped run (the window's Stop, a closed terminal, Ctrl+C) leaves no
    // temporary file behind; before any thread starts.
    winzarv::RemoveTemporaryFilesOnSignals();
    // Big buffers (a picture's pixels) are taken from and given back to the
    // system each time: kept in the pool of the thread that freed them, as
    // the allocator's moving threshold would have them, they add up over the
    // pool's threads.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    // QImage needs a Gui application object only for fonts and screens, not
    // for reading and writing pictures: a core application serves.
    QCoreApplication application(argc, argv);
    // A file-size limit makes a write fail with "File too large", reported
    // like any other failed write, instead of killing the tool.
    winzarv::IgnoreFileSizeSignal();
    return winzarv::RunZarvonTool(QCoreApplication::arguments().mid(1), &winzarv::RunFullOperation);
}
