// How long the sprites editor takes on the freedoom2.wad data directory: from
// opening the window to its first row shown, and saving its section. Run with
// a data directory made by `zarvon -extract`, or without one to have zarvon
// make it. Prints the times; not a test.

#include "EditorFixture.h"
#include "editors/section/EdtSprit.h"
#include "FreedoomData.h"
#include "platform/FileOps.h"
#include "shared/directive/SectionDocument.h"

#include <algorithm>
#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

double Median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir root;
    QString data = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (data.isEmpty()) {
        QString error;
        data = ExtractFreedoom2(QStringLiteral(WINZARV_ZARVON),
                                QStringLiteral(WINZARV_FREEDOOM_DIR), root.path(), &error);
        if (data.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    // The section is saved into a copy: the data directory stays as it was.
    const QString wadinfo = root.filePath("wadinfo.txt");
    QFile::copy(PathJoin(data, "wadinfo.txt"), wadinfo);
    TestServices services(root.path());

    constexpr int Runs = 7;
    QList<double> openTimes;
    QList<double> saveTimes;
    int rows = 0;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        EditorContext context;
        context.dataDirectory = data;
        context.sectionDirectory = PathJoin(data, "sprites");
        context.directiveFile = wadinfo;
        EdtSprit editor(services.services, context);
        editor.show();
        QApplication::processEvents();
        openTimes.append(timer.nsecsElapsed() / 1e6);
        rows = editor.model()->rowCount();

        timer.restart();
        QString error;
        SectionDocument document;
        if (!document.read(wadinfo, "SPRITES", &error) ||
            !document.save(editor.model()->entries(), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        saveTimes.append(timer.nsecsElapsed() / 1e6);
    }
    std::printf("sprites editor, %d rows\n", rows);
    std::printf("open to first row shown: median %.1f ms, first %.1f ms (target 150 ms)\n",
                Median(openTimes), openTimes.first());
    std::printf("saving SPRITES:          median %.1f ms, first %.1f ms (target 150 ms)\n",
                Median(saveTimes), saveTimes.first());
    return 0;
}
