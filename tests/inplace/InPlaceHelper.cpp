// inplace_helper merge MAIN SOURCE | restore WAD: runs one in-place operation
// in its own process, for the fault test when the zarvon tool is not built.

#include "inplace/InPlaceOperations.h"

#include <cstdio>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    winzarv::InPlaceResult result;
    if (args.size() == 3 && args[0] == QLatin1String("merge"))
        result = winzarv::MergeIntoMainWad(args[1], args[2]);
    else if (args.size() == 2 && args[0] == QLatin1String("restore"))
        result = winzarv::RestoreWad(args[1]);
    else
        result.errors << QStringLiteral("usage: inplace_helper merge MAIN SOURCE | restore WAD");
    for (const QString& line : result.errors)
        std::fprintf(stderr, "Error: %s\n", qPrintable(line));
    return result.ok() ? 0 : 1;
}
