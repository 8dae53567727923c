#pragma once
// What a build makes of the WAD it has built, for the engine it is for.
//
// An IWAD, or a PWAD without a main WAD to complete it from, goes to the
// target as it is. Otherwise the build goes whole into a file beside the
// target (with -changes, into a scratch directory there), and finish()
// writes the target from it: with -changes
// only what differs from the main WAD (ChangesFilter.h); then a PWAD whose
// texture lists hold the main WAD's textures with its own, and for a
// vanilla engine's -file (the default) one that replaces any sprite or flat
// with the main WAD's whole range (PlanEngineCompletion). So a failure
// leaves the target as it was. The engine check of the target runs on the
// pool while it is written, on the entries as they will stand in it.

#include "zarvon/EngineChecks.h"
#include "zarvon/ZarvonContext.h"

#include <optional>
#include <QString>

namespace winzarv {

class BuildTarget
{
public:
    BuildTarget(const ZarvonContext& context, const QString& target);
    ~BuildTarget();

    // False, reported, when the build cannot be made so: -changes without a
    // main WAD or with -iwad, or no scratch directory beside the target.
    bool prepare();
    // Where the builder writes the WAD.
    QString fullBuildPath() const;
    // The most the builder holds of the WAD in memory rather than writing it
    // to fullBuildPath() (-1: none).
    qint64 holdUpTo() const;
    // The target from the whole build (`held`, when the builder held it, else
    // the file at fullBuildPath()); *count becomes the number of entries
    // written.
    bool finish(int* count, const std::optional<WadFile>& held);
    // The engine check of the target finish() wrote; nullopt when it wrote
    // none (the build went to the target as it is).
    const std::optional<CheckFindings>& engineFindings() const { return findings_; }

private:
    bool completeFor(const WadFile& pwad, int* count);

    const ZarvonContext& context_;
    const QString target_;
    bool completes_ = false; // completed for the engines over the main WAD
    QString scratch_;        // -changes: the directory the whole build and its changes go to
    QString whole_;          // else the whole build before it is completed, beside the target
    std::optional<CheckFindings> findings_;
};

} // namespace winzarv
