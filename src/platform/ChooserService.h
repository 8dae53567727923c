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
    // Whether the last choose() ended with a choice (Okay), not Cancel: a
    // start offered as the choice (a new file's suggested name) is then
    // told from a Cancel.
    virtual bool madeChoice() const = 0;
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

    // The next choose() returns this text; with no scripted result it returns
    // the starting path, as Cancel does.
    void queueResult(const QString& result) { m_results.append(result); }
    using ChooserService::choose;
    QString choose(ChooserMode mode, const QString& start, const QString& pattern,
                   const QString& openIn) override;
    // A scripted result is a choice; none is a Cancel.
    bool madeChoice() const override { return m_madeChoice; }
    const QList<Call>& calls() const { return m_calls; }

private:
    bool m_madeChoice = false;
    QList<QString> m_results;
    QList<Call> m_calls;
};

} // namespace winzarv
