#pragma once
// The mark an extraction keeps in the data directory while it writes there.
// Only its successful end removes it: a data directory that still carries it
// holds the entry files of an extraction that was stopped or failed, perhaps
// a mix of two WADs, which the build and the editors refuse.

#include <QString>

namespace winzarv {

// DIR/.zarvon-extracting
QString ExtractionMarkPath(const QString& dataDirectory);
// Puts the mark, naming the WAD being extracted; false with *error when it
// cannot be written.
bool SetExtractionMark(const QString& dataDirectory, const QString& wad, QString* error);
void RemoveExtractionMark(const QString& dataDirectory);
// Empty when the directory carries no mark; else what to say: that an
// extraction did not finish, and how to recover.
QString UnfinishedExtraction(const QString& dataDirectory);

} // namespace winzarv
