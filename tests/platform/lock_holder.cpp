// Holds the instance lock of the run directory given as its argument until
// it is killed, as a running WinZarv does. Used by test_programpaths.

#include "platform/InstanceLock.h"

#include <cstdio>
#include <QCoreApplication>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    winzarv::InstanceLock lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.acquire())
        return 1;
    std::puts("locked");
    std::fflush(stdout);
    QThread::sleep(120);
    return 0;
}
