// Fuzz entries of the text readers: the creation-directive file, the texture
// definition file and the settings file.

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "platform/IniFile.h"
#include "shared/directive/DirectiveFile.h"
#include "shared/directive/SectionDocument.h"
#include "shared/services/Settings.h"
#include "shared/textures/TextureSet.h"

#include <QFile>

namespace winzarv::fuzz {

namespace {

// Sections beyond these are read by the same code as the first ones.
constexpr int SectionsChecked = 8;

QString DescribeEntry(const DirectiveEntry& e)
{
    return QStringLiteral("name '%1' x %2 y %3 file '%4' repeat %5")
        .arg(e.name)
        .arg(e.x)
        .arg(e.y)
        .arg(e.file)
        .arg(e.repeat);
}

bool SameEntry(const DirectiveEntry& a, const DirectiveEntry& b)
{
    return a.name == b.name && a.x == b.x && a.y == b.y && a.file == b.file && a.repeat == b.repeat;
}

QByteArray ReadBack(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A directive file read whole, as the tool reads it, and section by section,
// as the editors read it. Every entry's row reads back as that entry; the
// editors see the entries the tool builds; a section written back unchanged
// is the file as it was, and a section saved unchanged leaves the file and
// its backup as the file was, and reads back with the same entries.
void FuzzDirective(const QByteArray& data)
{
    const QString path = WriteScratch(QStringLiteral("WADINFO.TXT"), data);
    DirectiveDocument document;
    QString error;
    FuzzCheck(ReadDirectiveFile(path, &document, &error), "directive",
              "a directive file that exists reads", error);
    for (const DirectiveSection& section : document.sections) {
        FuzzCheck(section.entries.size() == section.lineNumbers.size(), "directive",
                  "every entry has its line number");
        for (const DirectiveEntry& entry : section.entries) {
            FuzzCheck(!entry.name.isEmpty(), "directive", "entries have names");
            const QString row = FormatEntryLine(entry.name, entry.x, entry.y, entry.file,
                                                entry.repeat, entry.exactName);
            const DirectiveEntry back = ParseEntryLine(row);
            FuzzCheck(SameEntry(back, entry), "directive", "an entry's row reads back as the entry",
                      DescribeEntry(entry) + QStringLiteral(" -> '") + row +
                          QStringLiteral("' -> ") + DescribeEntry(back));
        }
    }
    for (int i = 0; i < document.sections.size() && i < SectionsChecked; ++i) {
        const DirectiveSection& section = document.sections.at(i);
        // "[ ]" opens a section without a name, which no editor edits.
        if (section.name.isEmpty())
            continue;
        SectionDocument edited;
        FuzzCheck(edited.read(path, section.name, &error) && edited.fileRead() && edited.found(),
                  "directive", "a section of a file that exists reads", error);
        FuzzCheck(edited.compose(edited.entries()) == data, "directive",
                  "a section written back unchanged is the file as it was", section.name);
        const QList<SectionEntry>& entries = edited.entries();
        FuzzCheck(entries.size() == section.entries.size(), "directive",
                  "the editors see as many entries as the tool", section.name);
        for (qsizetype k = 0; k < entries.size() && k < section.entries.size(); ++k) {
            const SectionEntry& e = entries.at(k);
            const DirectiveEntry& tool = section.entries.at(k);
            FuzzCheck(e.name == tool.name && e.exactName == tool.exactName && e.x == tool.x &&
                          e.y == tool.y && e.fileOrName() == tool.file && e.repeat == tool.repeat,
                      "directive", "the editors see the entry the tool builds",
                      DescribeEntry(tool) + QStringLiteral(" -> '") + QString::fromUtf8(e.line()) +
                          QLatin1Char('\''));
        }
    }
    if (document.sections.isEmpty() || document.sections.first().name.isEmpty())
        return;
    const QString first = document.sections.first().name;
    SectionDocument edited;
    FuzzCheck(edited.read(path, first, &error), "directive", "a section reads", error);
    const QList<SectionEntry> entries = edited.entries();
    bool skipped = true;
    FuzzCheck(edited.save(entries, &error, &skipped) && !skipped, "directive", "a section saves",
              error);
    FuzzCheck(ReadBack(path) == data, "directive",
              "a section saved unchanged leaves the file as it was");
    FuzzCheck(ReadBack(ScratchPath(QStringLiteral("WADINFO.bak"))) == data, "directive",
              "the backup is the file as it was");
    SectionDocument again;
    FuzzCheck(again.read(path, first, &error), "directive", "a saved section reads", error);
    bool same = again.entries().size() == entries.size();
    for (qsizetype k = 0; same && k < entries.size(); ++k)
        same = again.entries().at(k).sameFields(entries.at(k));
    FuzzCheck(same, "directive", "a saved section reads back with the same entries", first);
}

// A texture definition file as the composer and the tool read it
// (TextureSet). Written back unchanged it is what was read, and the
// composer's form of every texture (what the tool writes) reads back the
// same; a file without faults holds only what a texture lump can, and its
// composer's form has no fault either.
void FuzzTextureDefs(const QByteArray& data)
{
    const QString path = WriteScratch(QStringLiteral("TEXTURE1.TXT"), data);
    TextureSet set;
    QStringList faults;
    QString error;
    FuzzCheck(ReadTextureSet(path, &set, &error, &faults), "texturedefs",
              "a definition file that exists reads", error);
    FuzzCheck(set.format() == data, "texturedefs",
              "a definition file written back unchanged is the file as it was");

    auto describe = [](const TextureSet& read) {
        QStringList out;
        for (const SetTexture& t : read.textures) {
            QString s = t.row();
            for (const SetPatch& p : t.patches)
                s += QStringLiteral("|%1 %2 %3").arg(p.name).arg(p.x).arg(p.y);
            out << s;
        }
        return out;
    };

    TextureSet detached = set;
    for (SetTexture& texture : detached.textures)
        texture = texture.detached();
    const QString out = ScratchPath(QStringLiteral("TEXTURE2.TXT"));
    const QString backup = ScratchPath(QStringLiteral("TEXTURE2.BAK"));
    FuzzCheck(WriteTextureSetFile(out, detached, backup, &error), "texturedefs",
              "a definition file writes", error);
    TextureSet again;
    QStringList againFaults;
    FuzzCheck(ReadTextureSet(out, &again, &error, &againFaults), "texturedefs",
              "a written definition file reads", error);
    FuzzCheck(describe(again) == describe(set), "texturedefs",
              "the composer's form of every texture reads back the same",
              QString::fromLatin1(detached.format()));
    if (!faults.isEmpty())
        return;
    FuzzCheck(againFaults.isEmpty(), "texturedefs",
              "the composer's form of a file without faults has none",
              againFaults.join(QLatin1Char('\n')));
    for (const SetTexture& t : set.textures) {
        bool fits = t.width >= 1 && t.width <= 32767 && t.height >= 1 && t.height <= 32767 &&
                    !t.patches.isEmpty();
        for (const SetPatch& p : t.patches)
            fits = fits && p.x >= -32768 && p.x <= 32767 && p.y >= -32768 && p.y <= 32767;
        FuzzCheck(fits, "texturedefs", "a file without faults holds what a texture lump can",
                  t.row());
    }
}

// The input's first lines name a section, a key and a value and a second
// section and key; the rest is the settings file. The value written reads
// back, the file is untouched by a refused write, and the other key keeps
// its value.
void FuzzSettings(const QByteArray& data)
{
    QList<QByteArray> head = data.split('\n');
    while (head.size() < 6)
        head.append(QByteArray());
    const QString section = QString::fromUtf8(head[0]);
    const QString key = QString::fromUtf8(head[1]);
    const QString value = QString::fromUtf8(head[2]);
    const QString otherSection = QString::fromUtf8(head[3]);
    const QString otherKey = QString::fromUtf8(head[4]);
    QByteArray content;
    for (qsizetype i = 5; i < head.size(); ++i)
        content += head[i] + (i + 1 < head.size() ? "\n" : "");

    const QString path = WriteScratch(QStringLiteral("winzarv.ini"), content);
    Settings settings(path);
    FuzzCheck(settings.GetIni(section, key).isEmpty(), "settings",
              "nothing reads before the settings file is named");
    settings.InitSettingsFile();
    const QString before = settings.GetIni(section, key);
    FuzzCheck(before == IniFile::valueIn(content, section, key).left(IniValueLimit), "settings",
              "a value reads as the file holds it");
    FuzzCheck(before.size() <= IniValueLimit, "settings", "values are cut to the limit");
    const QString otherBefore = settings.GetIni(otherSection, otherKey);

    settings.WriteIni(section, key, value);
    if (!settings.lastWriteError().isEmpty()) {
        FuzzCheck(ReadBack(path) == content, "settings",
                  "a refused write leaves the file as it was");
        return;
    }
    // Names that read as a comment or a section header once written cannot
    // be read back by any profile reader; the program writes none.
    const QString plainKey = key.trimmed();
    const QString plainSection = section.trimmed();
    if (plainKey.startsWith(QLatin1Char(';')) || plainKey.startsWith(QLatin1Char('[')))
        return;
    const QString expected = QString::fromUtf8(value.toUtf8().trimmed()).left(IniValueLimit);
    FuzzCheck(settings.GetIni(section, key) == expected, "settings", "a written value reads back",
              section + QLatin1Char('/') + key);
    const bool sameKey = plainSection.compare(otherSection.trimmed(), Qt::CaseInsensitive) == 0 &&
                         plainKey.compare(otherKey.trimmed(), Qt::CaseInsensitive) == 0;
    if (!sameKey)
        FuzzCheck(settings.GetIni(otherSection, otherKey) == otherBefore, "settings",
                  "a write keeps the other values", otherSection + QLatin1Char('/') + otherKey);
}

} // namespace winzarv::fuzz
