/*
 * Turns an editable command text into an argument list: one scan splits it into words, a second
 * fills the placeholders within each word.
 */
#include "platform/CommandLine.h"

namespace winzarv {

QStringList CommandLine::splitWords(const QString& text)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (const QChar c : text) {
        // A quote toggles grouping without ending the word, so a"b c"d is the single word ab cd.
        // One left open runs to the end of the text.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

QString CommandLine::fill(const QString& text, const QList<Placeholder>& placeholders)
{
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        const Placeholder* match = nullptr;
        for (const Placeholder& p : placeholders) {
            // An empty name would match everywhere and move on by zero characters, so the loop
            // would never end.
            if (!p.name.isEmpty() && QStringView(text).mid(at).startsWith(p.name)) {
                match = &p;
                break;
            }
        }
        if (match) {
            out += match->value;
            at += match->name.size();
        } else {
            out += text[at];
            ++at;
        }
    }
    return out;
}

QStringList CommandLine::words(const QString& text, const QList<Placeholder>& placeholders)
{
    QStringList out;
    for (const QString& word : splitWords(text)) {
        const QString filled = fill(word, placeholders);
        // The test comes after filling, so it drops a placeholder with an empty value as well as
        // the empty word that splitWords keeps for "".
        if (!filled.isEmpty())
            out.append(filled);
    }
    return out;
}

} // namespace winzarv
