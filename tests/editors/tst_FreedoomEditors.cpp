// Every section editor on the data directory that zarvon extracts from the
// real freedoom2.wad: each opens on its section, and the picture editors show
// the first entry's bitmap at its own size.

#include "EditorActions.h"
#include "EditorFixture.h"
#include "editors/section/EdtFlat.h"
#include "editors/section/EdtGraph.h"
#include "editors/section/EdtLevel.h"
#include "editors/section/EdtLump.h"
#include "editors/section/EdtSound.h"
#include "editors/section/EdtSprit.h"
#include "FreedoomData.h"
#include "platform/FileOps.h"

#include <QComboBox>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QRegularExpression>

using namespace winzarv;
using namespace winzarv::testing;

// Extracts the game data once, then runs six section editors over that one directory. The two
// data-driven tests get their editors from Open, which points an editor at its section's folder
// and at the shared wadinfo.txt. opensOnSection compares what is shown with the directive file and
// the bitmaps, while roundTrip edits and saves wadinfo.txt and must bring it back to the same
// bytes, since the next row starts from it. The recorded messages are shared too, so a test has to
// leave none behind.
class TestFreedoomEditors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the data rows. A skip or a failure here keeps the other test
    // functions from running, so they may rely on m_data and m_services being set.
    void initTestCase();
    void opensOnSection_data();
    void opensOnSection();
    void roundTrip_data();
    void roundTrip();

private:
    template <class Editor> std::unique_ptr<SectionEditor> Open(const QString& sub);

    // Holds both the extracted data and the state directory, and removes them when destroyed. It
    // is declared before m_services so that it is destroyed after it: members go in reverse order.
    QTemporaryDir m_root;
    QString m_data;
    std::unique_ptr<TestServices> m_services;
};

void TestFreedoomEditors::initTestCase()
{
    if (!QFile::exists(QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad")))
        QSKIP("freedoom2.wad is not installed (Debian package freedoom)");
    // The tool is part of this build: an extraction that fails is a fault.
    QString error;
    m_data = ExtractFreedoom2(QStringLiteral(WINZARV_ZARVON), QStringLiteral(WINZARV_FREEDOOM_DIR),
                              m_root.path(), &error);
    if (m_data.isEmpty())
        QFAIL(qPrintable(error));
    // The services are given this directory as their state path, so it is made before they are. It
    // sits inside m_root and goes away with it.
    QDir(m_root.path()).mkpath("state");
    m_services = std::make_unique<TestServices>(m_root.filePath("state"));
}

// Returns a shown editor owned by the caller. The folder name in sub is joined to m_data, so
// "flats" gives the flats folder under the extraction; the directive file is the same for every
// section.
template <class Editor> std::unique_ptr<SectionEditor> TestFreedoomEditors::Open(const QString& sub)
{
    EditorContext context;
    context.dataDirectory = m_data;
    context.sectionDirectory = PathJoin(m_data, sub);
    context.directiveFile = PathJoin(m_data, "wadinfo.txt");
    context.game = GameKind::Doom2;
    auto editor = std::make_unique<Editor>(m_services->services, context);
    editor->show();
    return editor;
}

void TestFreedoomEditors::opensOnSection_data()
{
    // An empty list ends the test after the row count, and an empty picture leaves out the bitmap
    // checks. Sounds have no single list to name, so their row has both empty.
    QTest::addColumn<QString>("sub");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("picture");
    QTest::newRow("sprites") << "sprites"
                             << "SprtLst"
                             << "SPRITES"
                             << "SprtPic";
    QTest::newRow("flats") << "flats"
                           << "FlatLst"
                           << "FLATS"
                           << "FlatPic";
    QTest::newRow("graphics") << "graphics"
                              << "GrphLst"
                              << "GRAPHICS"
                              << "GraphPic";
    QTest::newRow("levels") << "levels"
                            << "LevelLst"
                            << "LEVELS"
                            << "";
    QTest::newRow("lumps") << "lumps"
                           << "LumpLst"
                           << "LUMPS"
                           << "";
    QTest::newRow("sounds") << "sounds"
                            << ""
                            << "SOUNDS"
                            << "";
}

void TestFreedoomEditors::opensOnSection()
{
    QFETCH(QString, sub);
    QFETCH(QString, list);
    QFETCH(QString, section);
    QFETCH(QString, picture);
    std::unique_ptr<SectionEditor> editor;
    // A sub that matches none of the names falls through to the sound editor, so a new row in the
    // table needs its own branch here.
    if (sub == "sprites")
        editor = Open<EdtSprit>(sub);
    else if (sub == "flats")
        editor = Open<EdtFlat>(sub);
    else if (sub == "graphics")
        editor = Open<EdtGraph>(sub);
    else if (sub == "levels")
        editor = Open<EdtLevel>(sub);
    else if (sub == "lumps")
        editor = Open<EdtLump>(sub);
    else
        editor = Open<EdtSound>(sub);
    // Every entry of the section is a row (the sounds spread over three lists).
    DirectiveDocument doc;
    QString error;
    QVERIFY2(ReadDirectiveFile(PathJoin(m_data, "wadinfo.txt"), &doc, &error), qPrintable(error));
    QVERIFY(doc.section(section));
    const qsizetype entries = doc.section(section)->entries.size();
    QVERIFY(entries > 0);
    qsizetype shown = 0;
    // Sums the rows of the list views whose object name ends in "Lst"; other list views count as
    // 0. This way one check serves an editor with one list and the sounds with several.
    for (const QListView* each : editor->findChildren<QListView*>())
        shown += each->objectName().endsWith("Lst") ? each->model()->rowCount() : 0;
    QCOMPARE(shown, entries);
    if (list.isEmpty())
        return;
    auto* box = editor->findChild<QListView*>(list);
    QVERIFY(box);
    QCOMPARE(box->currentIndex().row(), 0);
    const auto rowText = [box](int row) { return box->model()->index(row, 0).data().toString(); };
    QVERIFY(m_services->messages.shown().isEmpty());
    if (!picture.isEmpty()) {
        // The sub-markers of the flat range (F1_START ...) are rows without a
        // picture: the user goes down to the first flat.
        int row = 0;
        static const QRegularExpression subMarker(QStringLiteral("^[FP][1-3]_(START|END)$"));
        // With F1_START in row 0 and a flat in row 1, one Down key moves the selection to row 1
        // and the loop ends with row at 1. A name such as F_START, without a digit, does not
        // match.
        while (subMarker.match(ParseEntryLine(rowText(row)).name).hasMatch()) {
            QVERIFY(editor->shownFile().isEmpty());
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Down);
            QCOMPARE(box->currentIndex().row(), ++row);
        }
        const QString first = ParseEntryLine(rowText(row)).file;
        QVERIFY2(!editor->shownFile().isEmpty(), qPrintable(first));
        // Both sides are put in upper case, so the case of the file name on disk does not matter.
        // The entry holds the name without an extension, hence the added .BMP.
        QCOMPARE(FileNamePart(editor->shownFile()).toUpper(), first.toUpper() + ".BMP");
        const QSize size = QImageReader(ExistingPath(editor->shownFile())).size();
        QVERIFY(size.isValid());
        QCOMPARE(editor->findChild<QLabel*>(picture)->pixmap().size(), size);
    }
    // Nothing changed: closing asks nothing.
    editor->close();
    QVERIFY(m_services->messages.shown().isEmpty());
}

// On what the tool extracted: a change of one entry, saved by Ctrl+S, changes
// that entry's line alone; undone by Ctrl+Z and saved again, the directive
// file is byte for byte the one the tool wrote.
void TestFreedoomEditors::roundTrip_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"levels", "lumps", "sounds", "flats", "sprites", "graphics"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestFreedoomEditors::roundTrip()
{
    QFETCH(QString, kind);
    // The bytes are read before the editor opens, as the reference for both comparisons below.
    const QString wadinfo = PathJoin(m_data, "wadinfo.txt");
    QFile file(wadinfo);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    std::unique_ptr<SectionEditor> editor;
    if (kind == "sprites")
        editor = Open<EdtSprit>(kind);
    else if (kind == "flats")
        editor = Open<EdtFlat>(kind);
    else if (kind == "graphics")
        editor = Open<EdtGraph>(kind);
    else if (kind == "levels")
        editor = Open<EdtLevel>(kind);
    else if (kind == "lumps")
        editor = Open<EdtLump>(kind);
    else
        editor = Open<EdtSound>(kind);
    // The key presses below name no widget, so the editor has to be the active window to receive
    // them.
    QVERIFY(person::Activate(editor.get()));
    QVERIFY(ChangeEntryAt(editor.get(), kind, 1, m_services->messages));
    QVERIFY(editor->isModified());
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!editor->isModified());
    const QByteArray changed = ReadTestFile(wadinfo);
    QVERIFY(changed != original);
    QCOMPARE(LinesDiffering(original, changed), 1);
    // The undo comes after a save, so this also checks that saving keeps the undo history.
    person::Press(Qt::Key_Z, Qt::ControlModifier);
    person::Press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(ReadTestFile(wadinfo) == original);
    editor->close();
    // The files of removed entries were kept: the user answered Cancel.
    for (const MessageRequest& shown : m_services->messages.shown())
        QVERIFY(QFile::exists(shown.text));
    // m_services outlives this row: messages left here would be checked again in the next one.
    m_services->messages.clear();
}

QTEST_MAIN(TestFreedoomEditors)
#include "tst_FreedoomEditors.moc"
