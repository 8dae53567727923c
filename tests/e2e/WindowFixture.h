#pragma once
// The real main window offscreen on real files (tests/common's fixture),
// shown as it starts, with a game directory of its own. The text editor that
// gets the tool's output is a script that records the file it was handed.

#include "../common/MainWindowFixture.h"
#include "E2ESupport.h"

#include <memory>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace winzarv::e2e {

class WindowFixture : public test::MainWindowFixture
{
public:
    // programDirectory: where the window looks for programs named without a
    // directory (zarvon.pif); the temporary "bin" when empty. rootTemplate:
    // the temporary directory's name (QTemporaryDir's template).
    explicit WindowFixture(const QString& programDirectory = QString(),
                           const QString& rootTemplate = QString())
        : MainWindowFixture(programDirectory,
                            rootTemplate.isEmpty() ? QStringLiteral("e2e-XXXXXX") : rootTemplate)
    {
        showOnStart();
        for (const char* sub : {"config", "data", "wads"})
            QDir().mkpath(path(QLatin1String(sub)));
        MakeGameDirectory(gameDirectory());
        const QString editor = path(QStringLiteral("bin/record-editor"));
        QVERIFY(WriteTestFile(editor, "#!/bin/sh\ncat \"$1\" >> '" +
                                          QFile::encodeName(editedText()) + "'\n"));
        QFile::setPermissions(editor, QFile::permissions(editor) | QFileDevice::ExeOwner);
    }

    // Everything the text editor was handed, one file after the other.
    QString editedText() const { return path(QStringLiteral("edited.txt")); }

    // The text editor of the Extern table: the recording script.
    void storeTextEditor()
    {
        store(QStringLiteral("Extern"), QStringLiteral("EditText"),
              path(QStringLiteral("bin/record-editor")) + QStringLiteral(" %FILE%"));
    }
};

// Runs `act` on the next modal window once it is open (an editor's exec()
// or a chooser), from the event loop that window runs. A window that `act`
// leaves open (a failed check returns early) is closed without its closing
// questions, so that the test goes on to report the failure.
inline void WhenModalOpens(std::function<void(QWidget*)> act, int triesLeft = 500)
{
    QTimer::singleShot(10, [act = std::move(act), triesLeft]() mutable {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog) {
            act(dialog);
            auto* modal = qobject_cast<QDialog*>(dialog);
            if (modal && modal->isVisible())
                modal->QDialog::done(QDialog::Rejected);
        } else if (triesLeft > 0)
            WhenModalOpens(std::move(act), triesLeft - 1);
        else
            qWarning("no modal window opened");
    });
}

} // namespace winzarv::e2e
