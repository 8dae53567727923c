#pragma once
// The file and directory chooser as a service. The window program runs the
// modal chooser dialog; tests script what the user picks.
//
// choose() follows the dialog's protocol: it receives the mode, the starting
// path (the dialog's Result caption) and, in file mode, the file pattern; it
// returns the text of Result when the dialog closes (the starting path after
// Cancel). The checks of AskDirectory/AskFile are applied by the callers
// (shared/services/Chooser.h), not here. `openIn` is the directory the lists
// open in when the starting path names no existing file or directory (".",
// the program's current directory, for one): the folder of the data
// directory that holds what is asked for. Empty or missing: the directory
// chosen last.

#include <QList>
#include <QString>

namespace winzarv {

enum class ChooserMode
{
    Directory,
    File
};

class ChooserService
{
public:
    virtual ~ChooserService() = default;
    virtual QString choose(ChooserMode mode, const QString& start, const QString& pattern,
                           const QString& openIn) = 0;
    QString choose(ChooserMode mode, const QString& start, const QString& pattern)
    {
        return choose(mode, start, pattern, QString());
    }
    // Whether the last choose() ended with a choice rather than Cancel: a
    // caller that offers a new file's name as the starting path tells by it
    // the name kept from no choice at all.
    bool lastChosen() const { return m_lastChosen; }

    // The directory of the file or directory chosen last in this run (a
    // file saved under a name chosen included); "" before the first choice.
    // AskFile and AskDirectory open the chooser there when their caller
    // names no directory of its own.
    const QString& lastDirectory() const { return m_lastDirectory; }
    // Keeps the directory of a choice; one that does not exist is not kept.
    void rememberChoice(ChooserMode mode, const QString& chosen);

    // Where the chooser's lists open: the starting path's directory (the
    // directory itself in directory mode, or a directory to choose a file
    // in; the directory of a file, which need not exist yet), else `openIn`
    // when it exists, else the home directory.
    static QString directoryShown(ChooserMode mode, const QString& start, const QString& openIn);

protected:
    bool m_lastChosen = false;

private:
    QString m_lastDirectory;
};

class ScriptedChooserService : public ChooserService
{
public:
    struct Call
    {
        ChooserMode mode;
        QString start;
        QString pattern;
        QString openIn;
    };

    // The next choose() returns this text (chosen); with no scripted result
    // it returns the starting path, as Cancel does.
    void queueResult(const QString& result) { m_results.append(result); }
    using ChooserService::choose;
    QString choose(ChooserMode mode, const QString& start, const QString& pattern,
                   const QString& openIn) override;
    const QList<Call>& calls() const { return m_calls; }

private:
    QList<QString> m_results;
    QList<Call> m_calls;
};

} // namespace winzarv
