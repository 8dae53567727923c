#pragma once
// Entry names and identification patterns: the rows of an editor's
// identification box ("DEMO#    Game Demo") and how a name is matched against
// them. A pattern has at most 8 columns; "#" stands for any one character, a
// blank included. Name and pattern are both padded with blanks to 8 columns,
// so "IMP###" takes IMP, IMPX and IMPSIT but not IMPSITE1.

#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

// The pattern in upper case padded to 8 columns, a blank, the description.
QString IdentRowText(const QString& pattern, const QString& info);

// Whether the name matches the pattern in the first 8 columns of `row`.
bool IdentRowMatches(const QString& row, const QString& name);

// The index of the first row whose pattern matches the name, or -1.
int FindIdentRow(const QStringList& rows, const QString& name);

// The identification rows of the graphics editor: the names of the game's
// pictures outside the marker ranges, most specific first, the catch-all
// "########" last.
struct IdentPattern
{
    const char* pattern;
    const char* info;
};
const QList<IdentPattern>& GraphicsIdentPatterns();
// Whether a name matches one of those patterns but the catch-all: an entry of
// that name is a picture (TITLEPIC, STBAR, M_DOOM, ...).
bool IsPictureName(const QString& name);

// The entry name a name box's text holds: its first 8 characters cut before
// the first blank, in the case typed. `error` is set (and the name empty)
// while a "#" placeholder is left.
struct EntryNameResult
{
    QString name;
    QString error;
};
EntryNameResult EntryNameFromText(const QString& text);

} // namespace winzarv
