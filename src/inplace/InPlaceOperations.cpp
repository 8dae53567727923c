#include "inplace/InPlaceOperations.h"

namespace winzarv {

namespace {
InPlaceResult notYet()
{
    InPlaceResult result;
    result.errors << QStringLiteral("In-place operations are not available in this build");
    return result;
}
} // namespace

InPlaceResult JoinWads(const QString&, const QString&) { return notYet(); }
InPlaceResult MergeIntoMainWad(const QString&, const QString&) { return notYet(); }
InPlaceResult CompleteSpritesAndFlats(const QString&, const QString&) { return notYet(); }
InPlaceResult RestoreWad(const QString&) { return notYet(); }

} // namespace winzarv
