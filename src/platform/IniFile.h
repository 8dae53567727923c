#pragma once
// A private-profile INI file, read and written by the rules of the Windows
// profile functions the program was designed against:
// - "[section]" lines start a section, "key=value" lines hold values;
//   section and key names are compared without regard to case and with the
//   blanks around them ignored; lines starting with ";" are comments;
// - a missing file, section or key reads as "";
// - a write creates the file, the section or the key as needed, replaces an
//   existing value and keeps every other line byte for byte;
// - LF and CR LF are read alike; every line is written with CR LF.
// A write goes to a temporary file beside the target that is renamed into
// place, so a crash or a full disk never leaves the file half written.

#include <QByteArray>
#include <QString>

namespace winzarv {

// The longest value GetPrivateProfileString hands back through the program's
// 255-character buffer (the last one holds the terminating NUL).
constexpr int IniValueLimit = 254;

class IniFile
{
public:
    // The value of key in [section] of the text, or "" when there is none.
    static QString valueIn(const QByteArray& content, const QString& section, const QString& key);
    // The text with key=value stored in [section].
    static QByteArray withValue(const QByteArray& content, const QString& section,
                                const QString& key, const QString& value);

    // The value of key in [section] of the file, cut to `limit` characters.
    // Reading never creates the file.
    static QString read(const QString& file, const QString& section, const QString& key,
                        int limit = IniValueLimit);
    // Stores key=value in [section] of the file (creating its directory when
    // needed). False, with *error set, when the file cannot be written or a
    // name or the value holds a line break (it would make other keys); the
    // file is then left as it was.
    static bool write(const QString& file, const QString& section, const QString& key,
                      const QString& value, QString* error);
};

} // namespace winzarv
