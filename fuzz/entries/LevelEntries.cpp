// Fuzz entry of the level picture's reader: the bytes as a level WAD, and as
// the TEXTMAP of a UDMF level.

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "wad/LevelPicture.h"
#include "wad/WadFile.h"

namespace winzarv::fuzz {

namespace {

// Reads the level from the WAD, draws it small and maps both ends of each drawn line into the
// picture; a WAD without a readable level passes as long as the error text is filled.
void CheckLevel(const WadFile& wad)
{
    const char* target = "level";
    QString error;
    const std::optional<LevelData> level = ReadLevel(wad, &error);
    if (!level) {
        FuzzCheck(!error.isEmpty(), target, "a level that cannot be read says why");
        return;
    }
    FuzzCheck(level->drawnLines.size() <= level->lines, target,
              "no more lines are drawn than the level counts");
    FuzzCheck(level->thingPoints.size() == level->things, target, "every thing has its place");
    const QSize size(64, 48);
    const QImage picture = DrawLevel(*level, size);
    FuzzCheck(picture.size() == size, target, "the picture has the size asked for");
    for (const LevelLine& line : level->drawnLines) {
        for (const QPoint& end : {line.from, line.to}) {
            const QPointF at = LevelToPicture(*level, size, QPointF(end));
            // The upper bounds are exclusive: in a picture 64 wide, x = 63.9 passes and x = 64
            // aborts.
            FuzzCheck(at.x() >= 0 && at.y() >= 0 && at.x() < size.width() && at.y() < size.height(),
                      target, "every line lies inside the picture",
                      QStringLiteral("%1,%2").arg(at.x()).arg(at.y()));
        }
    }
}

} // namespace

void FuzzLevel(const QByteArray& data)
{
    QString error;
    // Bytes that are no WAD are not a failure; they still go on as map text below.
    if (const std::optional<WadFile> wad = WadFile::fromBytes(data, &error))
        CheckLevel(*wad);
    WadWriter udmf;
    udmf.addMarker(QStringLiteral("MAP01"));
    udmf.add(QStringLiteral("TEXTMAP"), data);
    udmf.addMarker(QStringLiteral("ENDMAP"));
    const std::optional<WadFile> text = WadFile::fromBytes(udmf.toBytes(), &error);
    // WadWriter built this WAD, so it has to read whatever the input holds; the check also guards
    // the dereference that follows.
    FuzzCheck(text.has_value(), "level", "a WAD of one TEXTMAP reads", error);
    CheckLevel(*text);
}

} // namespace winzarv::fuzz
