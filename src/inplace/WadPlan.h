#pragma once
// The directory a change in place gives a WAD: entries that keep their data
// where it lies, and entries whose data is appended.

#include "wad/WadFile.h"

#include <map>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <tuple>

namespace winzarv {

struct PlannedEntry
{
    QString name;
    qint64 offset = 0; // where the data lies, for entries that keep theirs
    qint64 size = 0;
    int block = -1; // else: index of the appended data in WadPlan::blocks
};

struct WadPlan
{
    WadType type = WadType::Pwad;
    QList<PlannedEntry> entries;
    QList<QByteArray> blocks;
    bool changed = false; // the directory differs from the old one
    QStringList output;
    QStringList warnings;
};

// Builds a plan entry by entry.
class PlanBuilder
{
public:
    explicit PlanBuilder(WadPlan* plan) : plan_(plan) {}

    // The entry of the WAD being changed, as it is.
    void keep(const WadFile& wad, int index);
    // An entry of another WAD, its data appended (once for entries that
    // share their data).
    void copy(const WadFile& wad, int index);
    void addData(const QString& name, const QByteArray& data);
    void addMarker(const QString& name);

private:
    WadPlan* plan_;
    std::map<std::tuple<const WadFile*, qint64, qint64>, int> blockOf_;
};

} // namespace winzarv
