/*
 * Matches entry names against eight-column patterns and takes an entry name out of typed text.
 * Both the search through a caller's rows and the picture test on the built-in table go through
 * IdentRowMatches, so they share one matching rule. The table is the only state kept between
 * calls.
 */
#include "shared/directive/Identification.h"

namespace winzarv {

namespace {
constexpr int PatternColumns = 8;
const QChar Placeholder = QLatin1Char('#');
} // namespace

QString IdentRowText(const QString& pattern, const QString& info)
{
    // leftJustified pads but does not cut: a pattern over 8 characters pushes the description
    // right, and matching reads only its first 8.
    return pattern.toUpper().leftJustified(PatternColumns, QLatin1Char(' ')) + QLatin1Char(' ') +
           info;
}

bool IdentRowMatches(const QString& row, const QString& name)
{
    const QString pattern =
        row.left(PatternColumns).leftJustified(PatternColumns, QLatin1Char(' '));
    const QString padded = name.toUpper().leftJustified(PatternColumns, QLatin1Char(' '));
    // Padding leaves a longer name at its full length, so it is refused here; past this check both
    // strings have exactly 8 characters for the loop to index.
    if (padded.size() != PatternColumns)
        return false;
    // With the row "HELP#", "help" matches because "#" takes the blank in column 5; "HELP12" fails
    // in column 6, where the pattern holds a blank.
    for (int i = 0; i < PatternColumns; ++i) {
        if (pattern[i] != Placeholder && pattern[i] != padded[i])
            return false;
    }
    return true;
}

int FindIdentRow(const QStringList& rows, const QString& name)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (IdentRowMatches(rows.at(i), name))
            return i;
    }
    return -1;
}

const QList<IdentPattern>& GraphicsIdentPatterns()
{
    // Keep "########" last: IsPictureName skips the final row by position, not by its text.
    static const QList<IdentPattern> rows{
        {"TITLEPIC", "startup screen"},
        {"HELP#", "help screen"},
        {"VICTORY2", "victory screen"},
        {"CREDIT", "game authors"},
        {"PFUB#", "final scenes "},
        {"END#", "End text with bullet holes "},
        {"AMMNUM#", "Grey digits for ammo count "},
        {"ST######", "status bar item"},
        {"STBAR", "Drawing of status Bar"},
        {"STGNUM#", "Small grey digits "},
        {"STTNUM#", "Big red digits "},
        {"STYSNUM#", "Tiny yellow digits "},
        {"STKEYS#", "Normal and Skull keys "},
        {"STARMS", "Weapon table"},
        {"STCFN0##", "DOOM fonts "},
        {"STFB#", "blackout "},
        {"STPB#", "blackout "},
        {"STFST#1", "Marine normal"},
        {"STFST#0", "Marine peeks left"},
        {"STFST#2", "Marine peeks right"},
        {"STFTL#0", "Marine hit left"},
        {"STFTR#0", "Marine hit right"},
        {"STFOUCH#", "Marine hurt"},
        {"STFEVL#", "Marine grins"},
        {"STFKILL#", "Marine dying"},
        {"STFDEAD0", "Marine dead"},
        {"STFGOD0", "Marine invulnerable"},
        {"M_######", "Menu items"},
        {"M_DOOM", "DOOM logo"},
        {"M_SKULL#", "Pointer"},
        {"M_ENDGAM", "End of game message"},
        {"M_PAUSE", "Pause message"},
        {"BRDR_###", "Border"},
        {"WI######", "End level data"},
        {"CWILEV##", "Doom2 level names"},
        {"WIMAP#", "end level maps"},
        {"INTERPIC", "Doom2 end level pic"},
        {"########", "Unknown entry"},
    };
    return rows;
}

bool IsPictureName(const QString& name)
{
    const QList<IdentPattern>& rows = GraphicsIdentPatterns();
    // The last row ("########") takes every name: it names no kind.
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        if (IdentRowMatches(QLatin1String(rows.at(i).pattern), name))
            return true;
    }
    return false;
}

EntryNameResult EntryNameFromText(const QString& text)
{
    EntryNameResult result;
    if (text.isEmpty())
        return result;
    QString name = text.left(PatternColumns);
    // Tested before the cut at the blank, so "AB #" is an error too, while a "#" past column 8 is
    // already gone.
    if (name.contains(Placeholder)) {
        result.error = QStringLiteral("Replace all '#' by valid characters in ") + name;
        return result;
    }
    const int blank = name.indexOf(QLatin1Char(' '));
    // Text that begins with a blank gives an empty name without an error, as empty text does.
    if (blank >= 0)
        name.truncate(blank);
    result.name = name;
    return result;
}

} // namespace winzarv
