#pragma once
// -extract: the selected kinds of entry of a WAD written into the section
// sub-directories of the data directory, and a new directive file
// "wadinfo.txt" listing them.

#include "zarvon/ZarvonContext.h"

namespace winzarv {

bool ExtractWad(const ZarvonContext& context, const QString& source);

// A file part that is safe as a file name for an entry name (characters
// such as "/" or "\" become "_"), in upper case.
QString SafeFilePart(const QString& entryName);

} // namespace winzarv
