// Saves a picture of each section editor opened on a data directory (not a
// test): editor_screenshots DATADIR OUTDIR
// The data directory is one that `zarvon -extract` wrote.

#include "EditorFixture.h"
#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"
#include "platform/FileOps.h"

#include <cstdio>
#include <QApplication>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

template <class Editor>
void Save(Services& services, const QString& data, const QString& sub, const QString& out)
{
    Editor editor(services);
    editor.WorkDirec->setCaption(PathJoin(data, sub));
    editor.WadInfo->setCaption(PathJoin(data, QStringLiteral("wadinfo.txt")));
    editor.show();
    QApplication::processEvents();
    editor.grab().save(PathJoin(out, editor.objectName() + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: editor_screenshots DATADIR OUTDIR\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir state;
    TestServices services(state.path());
    Save<EdtLevel>(services.services, data, QStringLiteral("levels"), out);
    Save<EdtLump>(services.services, data, QStringLiteral("lumps"), out);
    Save<EdtSound>(services.services, data, QStringLiteral("sounds"), out);
    Save<EdtFlat>(services.services, data, QStringLiteral("flats"), out);
    Save<EdtSprit>(services.services, data, QStringLiteral("sprites"), out);
    Save<EdtGraph>(services.services, data, QStringLiteral("graphics"), out);
    return 0;
}
