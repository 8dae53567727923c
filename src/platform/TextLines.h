#pragma once
// Splitting the text of a file into its lines: files written on Windows end
// their lines in CR LF, files written here may end them in LF alone, and both
// read alike.

#include <QByteArray>
#include <QList>

namespace winzarv {

// The lines without their ends (LF or CR LF). A final line end starts no
// further line; a last line without an end counts as a line.
QList<QByteArray> SplitLines(const QByteArray& content);

} // namespace winzarv
