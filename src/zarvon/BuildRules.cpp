#include "wad/WadLayout.h"
#include "zarvon/WadBuild.h"

#include <algorithm>
#include <QHash>

namespace winzarv {

// Entry names hold at most 8 characters; a longer one would be cut and
// could clash with another.
bool WadBuild::namesFit()
{
    for (const DirectiveSection& section : document_.sections) {
        if (section.name.startsWith(QLatin1String("TEXTURE")))
            continue;
        for (qsizetype i = 0; i < section.entries.size(); ++i) {
            const QString& name = section.entries.at(i).name;
            if (name.size() > 8)
                return fail(
                    QStringLiteral("[%1] line %2: entry name %3 is longer than 8 characters")
                        .arg(section.name, QString::number(section.lineNumbers.value(i)),
                             MessageWord(name)));
            // A WAD name holds bytes: Latin-1 characters, each as its byte.
            if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() > 0xFF; }))
                return fail(QStringLiteral("[%1] line %2: entry name %3 holds a character that is "
                                           "not one byte (write it as \\xHH in a quoted name)")
                                .arg(section.name, QString::number(section.lineNumbers.value(i)),
                                     MessageWord(name)));
        }
    }
    return true;
}

// Entry files are found inside the data directory only: a directive file
// comes with other people's data directories, and a row must not pull a file
// from elsewhere (a key, a document) into the WAD. Links the user made inside
// the data directory are followed.
bool WadBuild::filesInside()
{
    for (const DirectiveSection& section : document_.sections) {
        if (!WadSections().contains(section.name))
            continue;
        for (qsizetype i = 0; i < section.entries.size(); ++i) {
            const DirectiveEntry& entry = section.entries.at(i);
            const QString part = entry.file.isEmpty() ? entry.name : entry.file;
            if (FilePartLeavesData(part))
                return fail(QStringLiteral("[%1] line %2: entry %3 names the file %4, outside the "
                                           "data directory; entry files are found in its "
                                           "sub-directories only")
                                .arg(section.name, QString::number(section.lineNumbers.value(i)),
                                     MessageWord(entry.name), MessageWord(part)));
        }
    }
    return true;
}

// The rows' faults the directive reader found: a name a WAD cannot hold (a
// control byte), or a number beyond the 16 bits of a picture's offsets,
// which would be written cut or wrapped.
bool WadBuild::offsetsFit()
{
    bool fit = true;
    for (const DirectiveSection& section : document_.sections) {
        if (!WadSections().contains(section.name))
            continue;
        for (const QString& fault : section.faults)
            fit = fail(QStringLiteral("%1 [%2] %3").arg(directivePath_, section.name, fault));
    }
    return fit;
}

// A name twice in the sprites, patches or flats: the engine takes one of
// them, and the other is never seen.
void WadBuild::warnTwiceInRange()
{
    for (const QString& name :
         {QStringLiteral("SPRITES"), QStringLiteral("PATCHES"), QStringLiteral("FLATS")}) {
        const DirectiveSection* section = document_.section(name);
        if (!section)
            continue;
        QHash<QString, int> seen; // name -> line of its first row
        for (qsizetype i = 0; i < section->entries.size(); ++i) {
            const DirectiveEntry& entry = section->entries.at(i);
            if (IsMarkerName(entry.name))
                continue;
            const int line = section->lineNumbers.value(i);
            const auto first = seen.constFind(entry.name);
            if (first == seen.cend())
                seen.insert(entry.name, line);
            else
                warn(QStringLiteral("[%1] line %2: %3 stands twice in the range (also line %4); "
                                    "the engine takes one of them")
                         .arg(name, QString::number(line), MessageWord(entry.name),
                              QString::number(*first)));
        }
    }
}

// A misspelt header ([LUMP]) would drop its entries without a word.
void WadBuild::warnUnknownSections()
{
    for (const DirectiveSection& section : document_.sections) {
        if (!WadSections().contains(section.name))
            warn(QStringLiteral("section [%1] is not a section of a WAD; its %2 entries are "
                                "not built")
                     .arg(MessageWord(section.name), QString::number(section.entries.size())));
    }
}

} // namespace winzarv
