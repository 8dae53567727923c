// zarvon: the command-line WAD builder and extractor.

#include "zarvon/ZarvonTool.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    // QImage needs a Gui application object only for fonts and screens, not
    // for reading and writing pictures: a core application serves.
    QCoreApplication application(argc, argv);
    return winzarv::RunZarvonTool(QCoreApplication::arguments().mid(1));
}
