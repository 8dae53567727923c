/*
 * Turns the result of a music conversion, or a wrong call, into lines on stderr and the exit
 * status that the converters' main functions return.
 */
#include "converters/ConverterMain.h"

#include <cstdio>

namespace winzarv {

int ReportConversion(const char* program, const MusicFileResult& result)
{
    // Warnings come first and are printed whether or not the conversion succeeded.
    for (const QString& warning : result.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", program, qPrintable(warning));
    if (!result.ok()) {
        std::fprintf(stderr, "%s: error: %s\n", program, qPrintable(result.error));
        return 1;
    }
    return 0;
}

int ReportUsage(const char* program, const char* usage)
{
    std::fprintf(stderr, "usage: %s %s\n", program, usage);
    return 1;
}

} // namespace winzarv
