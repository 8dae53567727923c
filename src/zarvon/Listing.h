#pragma once
// -wadir (the directory of a WAD) and -unused (the bytes of the file no
// entry uses, and data shared by several entries).

#include "zarvon/ZarvonContext.h"

#include <QList>

namespace winzarv {

struct FileSpan
{
    qint64 offset = 0;
    qint64 size = 0;
};

struct SpaceUse
{
    QList<FileSpan> gaps;            // bytes no entry, header or directory covers
    qint64 wasted = 0;               // their total
    QList<QList<int>> shared;        // groups of entries with the same data
    qint64 sharedBytes = 0;          // bytes saved by sharing
    QList<QPair<int, int>> overlaps; // entries whose data partly overlap
};

SpaceUse AnalyseSpace(const WadFile& wad);

bool ListDirectory(const ZarvonContext& context, const QString& path);
bool ReportUnused(const ZarvonContext& context, const QString& path);

} // namespace winzarv
