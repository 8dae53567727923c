// Writes a data directory of big pictures in small files, for the memory
// benchmark of zarvon's build: COUNT sprites of 4096 x 4096 RGBA pixels of
// one colour (about 70 KB each as PNG) and a wadinfo.txt listing them. Not a
// test: bench/zarvon-bench.sh runs it.
//
//   bench_big_pngs DATA_DIR [COUNT]

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_big_pngs DATA_DIR [COUNT]\n");
        return 2;
    }
    const QString data = QFile::decodeName(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 40;
    QDir().mkpath(data + QStringLiteral("/sprites"));
    QImage image(4096, 4096, QImage::Format_ARGB32);
    image.fill(qRgba(200, 30, 30, 255));
    QByteArray directive = "[SPRITES]\r\n";
    for (int i = 0; i < count; ++i) {
        const QString name =
            QStringLiteral("BIG%1%2").arg(QChar('A' + i / 26), QChar('A' + i % 26)) +
            QLatin1Char('0');
        if (!image.save(data + QStringLiteral("/sprites/") + name + QStringLiteral(".PNG"), "PNG",
                        0)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
        directive += name.toLatin1() + "\r\n";
    }
    QFile file(data + QStringLiteral("/wadinfo.txt"));
    if (!file.open(QIODevice::WriteOnly) || file.write(directive) != directive.size())
        return 1;
    return 0;
}
