#include "zarvon/FullOperations.h"

#include "zarvon/Builder.h"
#include "zarvon/Checker.h"
#include "zarvon/Extractor.h"
#include "zarvon/OldGame.h"
#include "zarvon/TexturePictures.h"
#include "zarvon/ZarvonContext.h"

namespace winzarv {

void RunFullOperation(const ZarvonContext& context)
{
    const ZarvonOptions& options = context.options();
    const QStringList& args = options.arguments;
    switch (options.operation) {
    case ZarvonOperation::Make:
        BuildWad(context, args.at(0), args.at(1));
        break;
    case ZarvonOperation::Extract:
        ExtractWad(context, args.at(0));
        break;
    case ZarvonOperation::DmTex:
        ExtractOldTextures(context);
        break;
    case ZarvonOperation::DmPatch:
        ExtractOldPatches(context);
        break;
    case ZarvonOperation::Check:
        RunCheck(context, args.at(0));
        break;
    case ZarvonOperation::TexPng:
        WriteTexturePictures(context, args.value(0));
        break;
    default:
        break;
    }
}

} // namespace winzarv
