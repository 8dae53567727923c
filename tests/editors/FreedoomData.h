#pragma once
// The data directory that `zarvon -extract` writes for freedoom2.wad, made in
// a directory of the caller: the game directory holds DOOM2.WAD linked to the
// IWAD, the data directory gets wadinfo.txt and the entry files.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace winzarv::testing {

// Runs zarvon in `root`; returns the data directory, or "" with *error set.
inline QString ExtractFreedoom2(const QString& zarvon, const QString& freedoomDir,
                                const QString& root, QString* error)
{
    const QString iwad = freedoomDir + QStringLiteral("/freedoom2.wad");
    if (!QFile::exists(zarvon)) {
        *error = QStringLiteral("no zarvon at ") + zarvon;
        return {};
    }
    if (!QFile::exists(iwad)) {
        *error = QStringLiteral("no ") + iwad;
        return {};
    }
    QDir(root).mkpath(QStringLiteral("game"));
    QDir(root).mkpath(QStringLiteral("DATA"));
    QFile::link(iwad, root + QStringLiteral("/game/DOOM2.WAD"));
    QProcess tool;
    tool.setWorkingDirectory(root);
    tool.start(zarvon,
               {QStringLiteral("-output"), QStringLiteral("-v3"), QStringLiteral("-select"),
                QStringLiteral("255"), QStringLiteral("-bmp"), QStringLiteral("-wav"),
                QStringLiteral("-rgb"), QStringLiteral("0"), QStringLiteral("255"),
                QStringLiteral("255"), QStringLiteral("-dir"), QStringLiteral("DATA"),
                QStringLiteral("-doom"), QStringLiteral("game"), QStringLiteral("-extract"), iwad});
    if (!tool.waitForFinished(240000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0) {
        QFile report(root + QStringLiteral("/error.txt"));
        report.open(QIODevice::ReadOnly);
        *error = QStringLiteral("zarvon failed: ") + QString::fromLocal8Bit(report.readAll());
        return {};
    }
    const QString data = root + QStringLiteral("/DATA");
    if (!QFile::exists(data + QStringLiteral("/wadinfo.txt"))) {
        *error = QStringLiteral("zarvon wrote no wadinfo.txt");
        return {};
    }
    return data;
}

} // namespace winzarv::testing
