/*
 * Appends entries to a WadPlan one call at a time, so the order of the calls is the order of the
 * new directory. An entry points either at data already in place or at one of the plan's blocks.
 */
#include "inplace/WadPlan.h"

namespace winzarv {

// Leaves `changed` alone, so an entry dropped by not keeping it goes unnoticed here.
void PlanBuilder::keep(const WadFile& wad, int index)
{
    const WadEntry& entry = wad.entry(index);
    plan_->entries.append(PlannedEntry{entry.name, entry.offset, entry.size, -1});
}

void PlanBuilder::copy(const WadFile& wad, int index)
{
    const WadEntry& entry = wad.entry(index);
    plan_->changed = true;
    if (entry.size == 0) {
        addMarker(entry.name);
        return;
    }
    // The WAD's address is part of the key, as equal offsets in two WADs mean different data.
    const auto key = std::make_tuple(&wad, entry.offset, entry.size);
    auto found = blockOf_.find(key);
    if (found == blockOf_.end()) {
        plan_->blocks.append(wad.data(index));
        found = blockOf_.emplace(key, int(plan_->blocks.size()) - 1).first;
    }
    plan_->entries.append(PlannedEntry{entry.name, 0, entry.size, found->second});
}

void PlanBuilder::addData(const QString& name, const QByteArray& data)
{
    plan_->changed = true;
    plan_->blocks.append(data);
    plan_->entries.append(PlannedEntry{name, 0, data.size(), int(plan_->blocks.size()) - 1});
}

void PlanBuilder::addMarker(const QString& name)
{
    plan_->changed = true;
    plan_->entries.append(PlannedEntry{name, 0, 0, -1});
}

} // namespace winzarv
