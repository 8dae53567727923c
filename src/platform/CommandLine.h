#pragma once
// A command line of the settings file ("xdg-open %FILE%") is text the user
// edits and sees; it runs as a list of words, never through a shell.
// The text is split into words first (blanks separate words, double quotes
// group them and are removed), then the placeholders are replaced inside
// each word, and a word that ends up empty is dropped. A value with blanks
// or shell characters so stays one argument, and a value is never searched
// for placeholders again.

#include <QList>
#include <QString>
#include <QStringList>

namespace winzarv {

struct Placeholder
{
    QString name;  // "%FILE%"
    QString value; // what it stands for
};

class CommandLine
{
public:
    // The words of the text: blanks and tabs separate them, a pair of double
    // quotes groups blanks into a word ("" gives an empty word).
    static QStringList splitWords(const QString& text);

    // The text with each placeholder replaced in one pass from left to right;
    // where two placeholders start at the same place the one listed first
    // wins. Placeholders not listed stay as they are.
    static QString fill(const QString& text, const QList<Placeholder>& placeholders);

    // The words of the text with the placeholders filled in each word, the
    // words that end up empty dropped.
    static QStringList words(const QString& text, const QList<Placeholder>& placeholders);
};

} // namespace winzarv
