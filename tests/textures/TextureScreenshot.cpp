// Saves a picture of the texture composer with a patch lying partly outside
// its texture (not a test): texture_screenshot DATADIR OUT.png
// The data directory is one the zarvon tool wrote with -dmtex and -dmpatch.

#include "TextureFixture.h"

#include <cstdio>
#include <QPushButton>
#include <QSpinBox>

using namespace winzarv;
using namespace winzarv::testing;

namespace {

// Drives the real composer window through one fixed scene and saves a grab of it. The steps build
// on each other: the old texture SW1COMP is added to the new ones, opened by a double click,
// zoomed, and its last patch is clicked and given a new position. A patch file is then clicked in
// the old patches' list before the grab. RowStarting finds rows by the start of their text, so the
// scene depends on the data directory holding these names.
int RowStarting(QListWidget* list, const QString& start)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(start))
            return i;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: texture_screenshot DATADIR OUT.png\n");
        return 2;
    }
    const QString data = QString::fromLocal8Bit(argv[1]);
    // Declared before services and window, so it is destroyed after them: the directory is deleted
    // only when nothing uses it any more.
    QTemporaryDir state;
    TestServices services(state.path());
    EditorContext context;
    context.dataDirectory = data;
    context.sectionDirectory = data + QStringLiteral("/textures");
    context.directiveFile = data + QStringLiteral("/wadinfo.txt");
    EdtTextu window(services.services, context);
    window.resize(1180, 780);
    window.show();

    auto* old = Child<QListWidget>(&window, QStringLiteral("TexuOld"));
    // The space ends the name in a row such as "SW1COMP 64 128", so a longer name with the same
    // beginning does not match.
    old->setCurrentRow(RowStarting(old, QStringLiteral("SW1COMP ")));
    Child<QPushButton>(&window, QStringLiteral("CmdOld"))->click();
    auto* added = Child<QListWidget>(&window, QStringLiteral("TexuNew"));
    DoubleClickRow(added, RowStarting(added, QStringLiteral("SW1COMP ")));
    window.composed()->SetZoom(2);
    auto* rows = Child<QTableWidget>(&window, QStringLiteral("LPatches"));
    // The position boxes act on the clicked row, so the click has to come before the values are
    // set.
    person::ClickRow(rows, rows->rowCount() - 1);
    Child<QSpinBox>(&window, QStringLiteral("PatchX"))->setValue(44);
    Child<QSpinBox>(&window, QStringLiteral("PatchY"))->setValue(104);
    auto* patches = Child<QListWidget>(&window, QStringLiteral("DPatches"));
    // The dot ends the file's base name and leaves the extension open, .bmp or .png.
    person::ClickRow(patches, RowStarting(patches, QStringLiteral("SW2S0.")));
    QApplication::processEvents();
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
