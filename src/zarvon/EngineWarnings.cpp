#include "zarvon/EngineWarnings.h"

#include "wad/WadLayout.h"

namespace winzarv {

CheckFindings BuiltWadFindings(const WadFile& built, const WadFile* main, EngineTarget engine)
{
    // The check goes by the maps and ranges only: the other entries need not
    // be read to be told apart.
    return EngineChecks(built, ClassifyWad(built, ClassifyDepth::Names), main, engine);
}

void ReportEngineFindings(const ZarvonContext& context, const CheckFindings& findings)
{
    for (const QString& fault : findings.faults)
        context.report().warning(QStringLiteral("engine check: %1").arg(fault));
    for (const QString& warning : findings.warnings)
        context.report().warning(QStringLiteral("engine check: %1").arg(warning));
}

void WarnOfEngines(const ZarvonContext& context, const QString& target)
{
    if (context.options().iwad)
        return;
    QString error;
    const std::optional<WadFile> built = WadFile::fromFile(target, &error);
    if (!built)
        return;
    ReportEngineFindings(
        context, BuiltWadFindings(*built, context.mainWad(false), context.options().engine));
}

} // namespace winzarv
