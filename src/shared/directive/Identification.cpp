#include "shared/directive/Identification.h"

namespace winzarv {

namespace {
constexpr int PatternColumns = 8;
const QChar Placeholder = QLatin1Char('#');
} // namespace

QString IdentRowText(const QString& pattern, const QString& info)
{
    return pattern.toUpper().leftJustified(PatternColumns, QLatin1Char(' ')) + QLatin1Char(' ') +
           info;
}

bool IdentRowMatches(const QString& row, const QString& name)
{
    const QString pattern =
        row.left(PatternColumns).leftJustified(PatternColumns, QLatin1Char(' '));
    const QString padded = name.toUpper().leftJustified(PatternColumns, QLatin1Char(' '));
    if (padded.size() != PatternColumns)
        return false;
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

EntryNameResult EntryNameFromText(const QString& text)
{
    EntryNameResult result;
    if (text.isEmpty())
        return result;
    QString name = text.left(PatternColumns);
    if (name.contains(Placeholder)) {
        result.error = QStringLiteral("Replace all '#' by valid characters in ") + name;
        return result;
    }
    const int blank = name.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        name.truncate(blank);
    result.name = name;
    return result;
}

} // namespace winzarv
