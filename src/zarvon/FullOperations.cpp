/*
 * Carries out the picture and sound operations by choosing a handler from the operation in the
 * context's options. The operation table is expanded inside a switch, so each full row names the
 * local function that passes the command-line arguments on to the code doing the work.
 */
#include "zarvon/FullOperations.h"

#include "zarvon/Builder.h"
#include "zarvon/Checker.h"
#include "zarvon/Extractor.h"
#include "zarvon/OldGame.h"
#include "zarvon/TexturePictures.h"
#include "zarvon/ZarvonContext.h"

namespace winzarv {

namespace {

void RunMake(const ZarvonContext& context)
{
    // Both positions must exist, because at() does no fallback for a missing argument.
    const QStringList& args = context.options().arguments;
    BuildWad(context, args.at(0), args.at(1));
}

void RunExtract(const ZarvonContext& context)
{
    ExtractWad(context, context.options().arguments.at(0));
}

void RunDmTex(const ZarvonContext& context)
{
    ExtractOldTextures(context);
}

void RunDmPatch(const ZarvonContext& context)
{
    ExtractOldPatches(context);
}

void RunWadCheck(const ZarvonContext& context)
{
    RunCheck(context, context.options().arguments.at(0));
}

void RunTexPng(const ZarvonContext& context)
{
    // value(0) yields an empty string when the argument is absent, where at(0) would be out of
    // range.
    WriteTexturePictures(context, context.options().arguments.value(0));
}

} // namespace

void RunFullOperation(const ZarvonContext& context)
{
    switch (context.options().operation) {
// Core rows still get a case, but it does nothing here.
#define WINZARV_CORE_CASE(enumerator, ...)                                                         \
    case ZarvonOperation::enumerator:                                                              \
        break;
#define WINZARV_FULL_CASE(enumerator, word, least, most, arguments, usage, function)               \
    case ZarvonOperation::enumerator:                                                              \
        function(context);                                                                         \
        break;
        WINZARV_ZARVON_OPERATIONS(WINZARV_CORE_CASE, WINZARV_FULL_CASE)
#undef WINZARV_CORE_CASE
#undef WINZARV_FULL_CASE
    }
}

} // namespace winzarv
