// The composer's drawing, exact: a table of textures (offsets below zero,
// patches partly and wholly outside, 64 patches, a 1x1 and a 4096x128
// texture) composed in the window is compared pixel by pixel with what
// `zarvon -texpng` writes and with the texture a WAD built from the same
// files holds. The built WAD is read here from the formats' description
// alone (WAD directory, PNAMES, TEXTURE1, pictures in columns of posts), not
// with the composer's code or the tool's.

#include "TextureFixture.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace winzarv;
using namespace winzarv::testing;

namespace {


// Little-endian fields, read byte by byte.
int U8(const QByteArray& d, qsizetype at)
{
    // The cast keeps bytes from 0x80 up positive where char is signed: 0xFF reads as 255, which
    // the end-of-column test in DecodeTexture relies on.
    return static_cast<unsigned char>(d.at(at));
}
int S16(const QByteArray& d, qsizetype at)
{
    // Patch offsets may lie below zero, so the sixteen bits are read as signed: FC FF gives
    // 0xFFFC, which becomes -4.
    return static_cast<qint16>(U8(d, at) | (U8(d, at + 1) << 8));
}
qint64 S32(const QByteArray& d, qsizetype at)
{
    // Each byte is widened to quint32 first, since shifting an int of 0x80 or more by 24 would
    // overflow. The cast to qint32 restores the sign, and the qint64 result lets ReadLumps add
    // offset and size without overflow.
    return static_cast<qint32>(quint32(U8(d, at)) | (quint32(U8(d, at + 1)) << 8) |
                               (quint32(U8(d, at + 2)) << 16) | (quint32(U8(d, at + 3)) << 24));
}
QString Name8(const QByteArray& d, qsizetype at)
{
    QByteArray name = d.mid(at, 8);
    // A name of fewer than eight characters is padded with NUL, but one of exactly eight has no
    // terminator, so the cut is made only where a NUL is found.
    if (const qsizetype nul = name.indexOf('\0'); nul >= 0)
        name.truncate(nul);
    // Lump keys and PNAMES entries both pass through here, so a lookup between them does not
    // depend on case.
    return QString::fromLatin1(name).toUpper();
}

// A WAD's entries by name (the last of a name wins, as in the engines).
QHash<QString, QByteArray> ReadLumps(const QString& path)
{
    QHash<QString, QByteArray> lumps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lumps;
    const QByteArray wad = file.readAll();
    // The header takes 12 bytes: a four-byte identifier, the entry count at 4 and the directory's
    // offset at 8. A shorter or unreadable file gives an empty hash, which initTestCase notices by
    // the lumps it lacks.
    if (wad.size() < 12)
        return lumps;
    const qint64 count = S32(wad, 4);
    const qint64 directory = S32(wad, 8);
    for (qint64 i = 0; i < count && directory + (i + 1) * 16 <= wad.size(); ++i) {
        const qsizetype at = directory + i * 16;
        const qint64 offset = S32(wad, at);
        const qint64 size = S32(wad, at + 4);
        // An entry that points outside the file is left out; one of size zero is kept as an empty
        // lump.
        if (offset >= 0 && size >= 0 && offset + size <= wad.size())
            lumps.insert(Name8(wad, at + 8), wad.mid(offset, size));
    }
    return lumps;
}

// A texture of TEXTURE1 drawn from its patches in order, clipped; pixels no
// post covers stay cyan.
QImage DecodeTexture(const QHash<QString, QByteArray>& lumps, const QByteArray& playpal,
                     const QString& texture)
{
    const QByteArray pnames = lumps.value(QStringLiteral("PNAMES"));
    const QByteArray lump = lumps.value(QStringLiteral("TEXTURE1"));
    QStringList names;
    for (qint64 i = 0; i < S32(pnames, 0); ++i)
        names << Name8(pnames, 4 + i * 8);
    for (qint64 t = 0; t < S32(lump, 0); ++t) {
        // The offsets follow the count, four bytes each, and are relative to the start of the
        // lump: that of texture 2 is at byte 12.
        const qsizetype at = S32(lump, 4 + t * 4);
        if (Name8(lump, at) != texture)
            continue;
        // name, flags, width, height, obsolete, patch count, then 10 bytes a patch
        QImage image(S16(lump, at + 12), S16(lump, at + 14), QImage::Format_RGB32);
        image.fill(Cyan);
        const int patches = S16(lump, at + 20);
        for (int p = 0; p < patches; ++p) {
            const qsizetype record = at + 22 + p * 10;
            const int ox = S16(lump, record);
            const int oy = S16(lump, record + 2);
            const QByteArray pic = lumps.value(names.value(S16(lump, record + 4)));
            const int width = S16(pic, 0);
            for (int x = 0; x < width; ++x) {
                // The column offsets begin after the picture's 8-byte header and count from the
                // picture's start, so column 3's is at byte 20. A column with nothing drawn has
                // 0xFF there at once.
                qsizetype post = S32(pic, 8 + x * 4);
                while (U8(pic, post) != 0xFF) {
                    const int top = U8(pic, post);
                    const int length = U8(pic, post + 1);
                    for (int y = 0; y < length; ++y) {
                        // The pixels begin at byte 3 of a post, after its top, its length and one
                        // padding byte.
                        const int index = U8(pic, post + 3 + y);
                        const QPoint to(ox + x, oy + top + y);
                        // With P8 at -4,-4 its first four columns and rows fall away here, and its
                        // pixel 4,4 lands on 0,0.
                        if (image.rect().contains(to))
                            image.setPixel(to,
                                           qRgb(U8(playpal, index * 3), U8(playpal, index * 3 + 1),
                                                U8(playpal, index * 3 + 2)));
                    }
                    // Besides its pixels a post has four bytes: top, length and a padding byte on
                    // either side of the pixels. One of 6 pixels is followed by the next 10 bytes
                    // on.
                    post += length + 4;
                }
            }
        }
        return image;
    }
    // A name not in the lump gives a null image, which FirstDifference reports as a difference in
    // size.
    return QImage();
}

// The PNG of -texpng with its transparent pixels cyan.
QImage CyanBehind(const QImage& png)
{
    QImage image = png.convertToFormat(QImage::Format_ARGB32);
    QImage out(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, y,
                         qAlpha(image.pixel(x, y)) == 0 ? Cyan : image.pixel(x, y) | 0xFF000000);
    return out;
}

// An empty string means the pictures are equal. Sizes come first, so that no pixel is read outside
// the smaller one; alpha is forced to opaque on both sides, leaving only colour to differ.
QString FirstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if ((actual.pixel(x, y) | 0xFF000000) != (expected.pixel(x, y) | 0xFF000000))
                return QStringLiteral("pixel %1,%2 is %3, expected %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16);
    return QString();
}

} // namespace

class TestTextureDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void drawsAsTheToolAndTheWad_data();
    void drawsAsTheToolAndTheWad();

private:
    void runZarvon(const QStringList& operation);

    DataDir m_dir;
    QTemporaryDir m_game;
    QByteArray m_playpal;
    QHash<QString, QByteArray> m_built;
    // Declared before the window, which is opened on these services, so that the window is
    // destroyed first.
    std::unique_ptr<TestServices> m_services;
    std::unique_ptr<EdtTextu> m_window;
};

void TestTextureDrawing::runZarvon(const QStringList& operation)
{
    QProcess tool;
    tool.setWorkingDirectory(m_dir.root.path());
    tool.start(QStringLiteral(ZARVON_PATH),
               QStringList{"-output", "-v3", "-select", "255", "-bmp", "-wav", "-rgb", "0", "255",
                           "255", "-dir", m_dir.data(), "-doom", m_game.path()} +
                   operation);
    // The limit is in milliseconds, four minutes, in place of Qt's default of 30 seconds.
    QVERIFY(tool.waitForFinished(240000));
    const QByteArray errors = ReadTestFile(m_dir.root.filePath("error.txt"));
    QVERIFY2(tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0, errors.constData());
}

void TestTextureDrawing::initTestCase()
{
    const QString iwad = QStringLiteral(WINZARV_FREEDOOM_DIR "/freedoom2.wad");
    if (!QFile::exists(iwad))
        QSKIP("freedoom2.wad is not installed");
    QVERIFY(QFile::link(iwad, m_game.filePath("DOOM2.WAD")));
    m_playpal = ReadLumps(iwad).value(QStringLiteral("PLAYPAL"));
    // One palette is 256 colours of three bytes; the highest byte read is 255 * 3 + 2 = 767.
    QVERIFY(m_playpal.size() >= 768);
    // Patches in the game's colours (index i*7+3 and on), so that a build
    // keeps each as it is; cyan is their hole.
    auto colour = [&](int index) {
        // The patterns below run past 255: the last pixel of PTALL asks for 4 * 130 + 129 = 649,
        // which wraps to 137.
        index %= 256;
        return qRgb(U8(m_playpal, index * 3), U8(m_playpal, index * 3 + 1),
                    U8(m_playpal, index * 3 + 2));
    };
    // A palette colour equal to cyan would make a drawn pixel look like a hole in every
    // comparison.
    for (int i = 0; i < 256; ++i)
        QVERIFY2(colour(i) != Cyan, "the palette holds the transparent colour");
    WriteBitmap(m_dir.patches() + "/P8.bmp", 8, 8,
                [&](int x, int y) { return colour(3 + x * 8 + y); });
    // Columns 6 to 8 are wholly empty, and the diagonal holes break the others into posts of at
    // most two pixels.
    WriteBitmap(m_dir.patches() + "/PHOLE.bmp", 16, 16, [&](int x, int y) {
        return (x + y) % 3 == 0 || (x > 5 && x < 9) ? Cyan : colour(100 + x * 16 + y);
    });
    WriteBitmap(m_dir.patches() + "/PTALL.bmp", 5, 130,
                [&](int x, int y) { return y % 7 == 0 ? Cyan : colour(x * 130 + y); });
    WriteBitmap(m_dir.patches() + "/PWIDE.bmp", 300, 40,
                [&](int x, int y) { return x % 50 == 49 ? Cyan : colour(x + y); });

    QByteArray many = "MANY 64 64\r\n";
    // Steps of 9 from -6 and -5 make an 8 by 8 layout that hangs over all four edges. The 16 pixel
    // PHOLE overlaps its neighbours, so the drawing order shows: i = 9 puts one at 3,4.
    for (int i = 0; i < 64; ++i)
        many += QStringLiteral("* %1 %2 %3\r\n")
                    .arg(i % 3 == 0 ? "PHOLE" : "P8")
                    .arg(i % 8 * 9 - 6)
                    .arg(i / 8 * 9 - 5)
                    .toLatin1();
    QByteArray huge = "HUGE 4096 128\r\n";
    // PWIDE is 300 wide, so steps of 290 overlap by 10 columns. The first begins at -150 and the
    // last, at 3910, runs past the right edge.
    for (int x = -150; x < 4096; x += 290)
        huge += QStringLiteral("* PWIDE %1 %2\r\n").arg(x).arg(x / 50 - 20).toLatin1();
    huge += "* PHOLE 4090 120\r\n* PTALL 2000 -1\r\n";
    // The order of the textures here is the row order in drawsAsTheToolAndTheWad_data. TINY's only
    // pixel is PHOLE's 3,4, which is no hole since 7 % 3 is 1.
    QVERIFY(WriteTestFile(m_dir.textures() + "/TEXTURE1.TXT",
             "NEGOFF 32 32\r\n* P8 -4 -4\r\n* PHOLE 20 -8\r\n* P8 28 28\r\n* PTALL -2 -100\r\n"
             "OUTSIDE 16 16\r\n* PHOLE -20 -20\r\n* P8 100 100\r\n* P8 4 4\r\n* PHOLE 16 0\r\n" +
                 many + "TINY 1 1\r\n* PHOLE -3 -4\r\n" + huge +
                 "ODD 200 72\r\n* PWIDE -10 30\r\n* PHOLE 190 -3\r\n"));
    QVERIFY(WriteTestFile(m_dir.wadinfo(), "[TEXTURE1]\r\nTEXTURE1.TXT\r\n"));

    const QString built = m_dir.root.filePath("BUILT.WAD");
    runZarvon({"-make", m_dir.wadinfo(), built});
    // This run reads the WAD that the run before it built, so their order matters.
    runZarvon({"-texpng", built});
    m_built = ReadLumps(built);
    QVERIFY(m_built.contains("TEXTURE1") && m_built.contains("PNAMES"));

    m_services = std::make_unique<TestServices>(m_dir.root.path());
    m_window = OpenComposer(*m_services, m_dir);
}

void TestTextureDrawing::drawsAsTheToolAndTheWad_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("offsets below zero") << 0 << "NEGOFF" << QSize(32, 32);
    QTest::newRow("patches outside") << 1 << "OUTSIDE" << QSize(16, 16);
    QTest::newRow("64 patches") << 2 << "MANY" << QSize(64, 64);
    QTest::newRow("1x1") << 3 << "TINY" << QSize(1, 1);
    QTest::newRow("4096x128") << 4 << "HUGE" << QSize(4096, 128);
    QTest::newRow("width no power of two") << 5 << "ODD" << QSize(200, 72);
}

void TestTextureDrawing::drawsAsTheToolAndTheWad()
{
    QFETCH(int, row);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    DoubleClickRow(Child<QListWidget>(m_window.get(), "TexuNew"), row);
    ComposedTexture* texture = m_window->composed();
    // Rows are opened by number, so this catches a table whose order no longer matches the
    // definitions.
    QCOMPARE(texture->TextureName(), name);
    const QImage composed = texture->TextureImage();
    QCOMPARE(composed.size(), size);

    const QImage png(m_dir.textures() + "/png/" + name + ".PNG");
    QVERIFY2(!png.isNull(), "-texpng wrote no picture");
    QString difference = FirstDifference(composed, CyanBehind(png));
    QVERIFY2(difference.isEmpty(), qPrintable("against -texpng: " + difference));

    const QImage decoded = DecodeTexture(m_built, m_playpal, name);
    difference = FirstDifference(composed, decoded);
    QVERIFY2(difference.isEmpty(), qPrintable("against the built WAD: " + difference));

    // What an export writes is the same picture, its holes transparent.
    difference = FirstDifference(CyanBehind(texture->ExportImage()), composed);
    QVERIFY2(difference.isEmpty(), qPrintable("export: " + difference));
    // The table draws something in each, and leaves holes in most.
    int drawn = 0;
    for (int y = 0; y < composed.height(); ++y)
        for (int x = 0; x < composed.width(); ++x)
            drawn += composed.pixel(x, y) != Cyan;
    // Pictures left wholly cyan would agree with each other, so the comparisons alone would not
    // notice that nothing was drawn.
    QVERIFY(drawn > 0);
}

QTEST_MAIN(TestTextureDrawing)
#include "tst_TextureDrawing.moc"
