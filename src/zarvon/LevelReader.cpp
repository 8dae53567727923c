/*
 * Loads one map from a WAD into a row job: the marker's data, the entries that follow it, and any
 * error or warnings. An error ends the read early, while warnings leave the loaded data in place.
 */
#include "wad/WadFile.h"
#include "wad/WadLayout.h"
#include "zarvon/RowJob.h"

namespace winzarv {

void ReadLevel(RowJob* job)
{
    const QString& name = job->entry.name;
    QString error;
    const std::optional<WadFile> level = WadFile::fromFile(job->path, &error);
    if (!level) {
        job->error = QStringLiteral("level %1: %2").arg(name, error);
        return;
    }
    const WadLayout layout = ClassifyWad(*level);
    // indexOf finds the first marker, so later maps in the same file are ignored.
    const int marker = static_cast<int>(layout.kinds.indexOf(EntryKind::MapMarker));
    if (marker < 0) {
        job->error = QStringLiteral("level %1: %2 holds no map").arg(name, job->path);
        return;
    }
    job->data = level->data(marker);
    const QString glMarker = QStringLiteral("GL_") + level->entry(marker).name.toUpper();
    QStringList present;
    for (int i = marker + 1; i < level->count() && layout.mapOf[i] == marker; ++i) {
        // Map entries keep their names byte for byte.
        QString entryName = level->entry(i).name;
        // The GL marker carries the map's name, so it must follow a rename: with MAP01 stored as
        // E1M1, GL_MAP01 becomes GL_E1M1.
        if (entryName.toUpper() == glMarker)
            entryName = QStringLiteral("GL_") + name;
        job->following.append({entryName, level->data(i)});
        present << entryName.toUpper();
    }
    // A TEXTMAP entry marks a text-format map, which does without the binary lumps checked below.
    const bool udmf = present.contains(QStringLiteral("TEXTMAP"));
    for (const QString& required : RequiredMapLumps()) {
        if (!udmf && !present.contains(required))
            job->warnings << QStringLiteral("level %1 has no %2").arg(name, required);
    }
    if (!udmf && !present.contains(QStringLiteral("NODES")))
        job->warnings
            << QStringLiteral("level %1 has no nodes: build them before playing").arg(name);
}

} // namespace winzarv
