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
#include "editors/section/SectionControls.h"
#include "platform/FileOps.h"
#include "shared/ui/LevelView.h"
#include "shared/ui/OffsetPreview.h"

#include <cstdio>
#include <functional>
#include <QApplication>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

// Selects the row of the entry named `name` in the list.
void SelectEntry(SectionEditor& editor, const QString& list, const QString& name)
{
    // A missing list gives null, which the loop condition catches, so nothing is selected. The
    // same happens when no entry has the name, and the picture then shows whatever the editor
    // selected by itself.
    auto* view = editor.findChild<SectionListView*>(list);
    SectionModel* model = editor.model();
    for (int row = 0; view && row < model->rowCount(); ++row) {
        if (model->entry(row).name == name) {
            // The search stops at the first match, so of two entries with the same name the one
            // higher up is selected.
            view->selectEntryRow(row);
            return;
        }
    }
}

// Opens one editor on the subdirectory `sub` of `data` and writes its picture into `out`.
// `prepare` runs after show() and before events are processed, so what it selects or resizes is in
// the picture. The editor is local and is gone before the next call opens another.
template <class Editor>
void Save(Services& services, const QString& data, const QString& sub, const QString& out,
          const std::function<void(Editor&)>& prepare = {}, const QString& file = QString())
{
    EditorContext context;
    context.dataDirectory = data;
    context.sectionDirectory = PathJoin(data, sub);
    context.directiveFile = PathJoin(data, QStringLiteral("wadinfo.txt"));
    context.game = GameKind::Doom2;
    Editor editor(services, context);
    editor.show();
    if (prepare)
        prepare(editor);
    QApplication::processEvents();
    // The level picture is drawn on the pool.
    for (const LevelView* view : editor.template findChildren<LevelView*>())
        while (view->busy())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Without `file` the name comes from the editor's objectName, so a second picture of the same
    // editor class needs a name of its own or it would overwrite the first.
    editor.grab().save(
        PathJoin(out, file.isEmpty() ? editor.objectName() + QStringLiteral(".png") : file));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argv: with `-platform offscreen DATA
    // OUT` argc falls from 5 to 3 and DATA is argv[1].
    if (argc < 3) {
        std::fprintf(stderr, "usage: editor_screenshots DATADIR OUTDIR\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Declared before the services, so the directory is removed only after they are destroyed.
    QTemporaryDir state;
    TestServices services(state.path());
    Save<EdtLevel>(services.services, data, QStringLiteral("levels"), out);
    Save<EdtLump>(services.services, data, QStringLiteral("lumps"), out);
    Save<EdtSound>(services.services, data, QStringLiteral("sounds"), out);
    Save<EdtFlat>(services.services, data, QStringLiteral("flats"), out);
    Save<EdtSprit>(services.services, data, QStringLiteral("sprites"), out);
    Save<EdtGraph>(services.services, data, QStringLiteral("graphics"), out);
    // The imp zoomed to 4x with its offset point, and the picture of MAP01.
    Save<EdtSprit>(
        services.services, data, QStringLiteral("sprites"), out,
        [](EdtSprit& editor) {
            SelectEntry(editor, QStringLiteral("SprtLst"), QStringLiteral("TROOA1"));
            editor.resize(1000, 820);
            editor.findChild<OffsetPreview*>(QStringLiteral("SprtPreview"))->setZoom(4);
        },
        QStringLiteral("editor-sprites-zoom.png"));
    Save<EdtLevel>(
        services.services, data, QStringLiteral("levels"), out,
        [](EdtLevel& editor) {
            SelectEntry(editor, QStringLiteral("LevelLst"), QStringLiteral("MAP01"));
        },
        QStringLiteral("editor-levels-picture.png"));
    return 0;
}
