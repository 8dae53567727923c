/*
 * Builds the report dialog once and refills it for each report. showFile splits a file into lines
 * and hands them to showReport, which stores each line's mark as the state of its text block,
 * where marks() reads it back. The file name last shown stays in m_file for the text editor
 * button. Hiding the window announces its geometry, and m_besideOwner, read at each showing,
 * decides which window is given the keyboard.
 */
#include "app/ReportWindow.h"

#include "app/ToolReports.h"
#include "platform/WholeFile.h"
#include "shared/services/ExternalTools.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

namespace winzarv {

ReportWindow::ReportWindow(ExternalTools& tools, QWidget* parent) : QDialog(parent), m_tools(tools)
{
    setObjectName(QStringLiteral("ReportWindow"));
    setModal(false);
    resize(640, 420);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("ReportSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("ReportText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // setReadOnly leaves selection by mouse alone, so the keyboard is added after it; in the other
    // order the arrow keys would no longer select.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("ReportFind"));
    m_find->setPlaceholderText(QStringLiteral("Find"));
    m_find->setClearButtonEnabled(true);
    auto* findLabel = new QLabel(QStringLiteral("&Find:"), this);
    findLabel->setBuddy(m_find);
    m_findNext = new QPushButton(QStringLiteral("Find &Next"), this);
    m_findNext->setObjectName(QStringLiteral("ReportFindNext"));
    m_copy = new QPushButton(QStringLiteral("&Copy"), this);
    m_copy->setObjectName(QStringLiteral("ReportCopy"));
    m_open = new QPushButton(QStringLiteral("&Open in text editor"), this);
    m_open->setObjectName(QStringLiteral("ReportOpen"));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("ReportClose"));
    m_findNext->setAutoDefault(false);
    m_copy->setAutoDefault(false);
    m_open->setAutoDefault(false);

    auto* findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(m_find, 1);
    findRow->addWidget(m_findNext);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_copy);
    buttons->addWidget(m_open);
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_text, 1);
    layout->addLayout(findRow);
    layout->addLayout(buttons);

    connect(m_find, &QLineEdit::returnPressed, this, &ReportWindow::findNext);
    connect(m_findNext, &QPushButton::clicked, this, &ReportWindow::findNext);
    connect(m_copy, &QPushButton::clicked, this, &ReportWindow::copy);
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (!m_file.isEmpty())
            m_tools.RunOutsideTextEditor(m_file);
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

void ReportWindow::showReport(const QString& title, const QString& summary,
                              const QStringList& lines, const QString& file)
{
    setWindowTitle(title);
    m_summary->setText(summary);
    m_summary->setHidden(summary.isEmpty());
    m_file = file;
    m_open->setEnabled(!file.isEmpty());
    m_text->clear();
    QTextCharFormat plain;
    QTextCharFormat error;
    error.setForeground(QColor(176, 0, 0));
    error.setFontWeight(QFont::Bold);
    QTextCharFormat warning;
    warning.setForeground(QColor(150, 90, 0));
    warning.setFontWeight(QFont::Bold);
    QTextCursor cursor(m_text->document());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<ReportLine> parsed = ParseReportLine(lines.at(i));
        const Mark mark = !parsed                                   ? Plain
                          : parsed->kind == ReportLine::Kind::Error ? ErrorLine
                                                                    : WarningLine;
        // A cleared document still has one empty block, which takes the first line. A block is
        // added only before later ones, so three lines make three blocks and block numbers match
        // line numbers.
        if (i > 0)
            cursor.insertBlock();
        cursor.block().setUserState(mark);
        // The format is passed for plain lines too; otherwise the text after an error would go on
        // in bold red.
        cursor.insertText(lines.at(i), mark == ErrorLine     ? error
                                       : mark == WarningLine ? warning
                                                             : plain);
    }
    m_text->moveCursor(QTextCursor::Start);
    // Qt reads this when the window is shown, so it has to be set before show().
    setAttribute(Qt::WA_ShowWithoutActivating, m_besideOwner);
    show();
    raise();
    // Beside its window the report leaves the keys there, for the next
    // command (unless a modal window has them).
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!m_besideOwner)
        activateWindow();
    else if (owner && owner->isVisible() && !QApplication::activeModalWidget())
        owner->activateWindow();
}

void ReportWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Closing this dialog hides it, so the Close button, Escape and the title bar all pass through
    // here.
    Q_EMIT leftAt(geometry());
}

void ReportWindow::showFile(const QString& file, const QString& title, const QString& summary)
{
    QByteArray bytes;
    QStringList lines;
    // A file that cannot be read still opens the window, with no lines in it.
    if (ReadWholeFile(file, &bytes, nullptr)) {
        QString text = QString::fromUtf8(bytes);
        text.remove(QLatin1Char('\r'));
        // The last line's own end would add an empty line: "a\r\nb\r\n" is cut to "a\nb" and gives
        // two lines, not three.
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        lines = text.split(QLatin1Char('\n'));
    }
    // Without a title the path replaces a summary that was passed; with one, the summary is used
    // as it is, and an empty one hides its label.
    showReport(title.isEmpty() ? QFileInfo(file).fileName() + QStringLiteral(" - WinZarv") : title,
               title.isEmpty() ? file : summary, lines, file);
}

QString ReportWindow::text() const
{
    return m_text->toPlainText();
}

QList<ReportWindow::Mark> ReportWindow::marks() const
{
    QList<Mark> marks;
    // A block whose state was never set has -1, as in a report of no lines; it counts as Plain.
    for (QTextBlock block = m_text->document()->begin(); block.isValid(); block = block.next())
        marks << static_cast<Mark>(std::max(0, block.userState()));
    return marks;
}

void ReportWindow::findNext()
{
    const QString wanted = m_find->text();
    if (wanted.isEmpty())
        return;
    // The search starts at the cursor and selects what it finds, so each call goes on to the next
    // match. If the second search fails too, the cursor stays at the top with nothing selected.
    if (!m_text->find(wanted)) {
        // From the top again.
        m_text->moveCursor(QTextCursor::Start);
        m_text->find(wanted);
    }
}

void ReportWindow::copy()
{
    const QString selected = m_text->textCursor().selectedText();
    // A selection's line ends are paragraph separators.
    QApplication::clipboard()->setText(
        selected.isEmpty()
            ? m_text->toPlainText()
            : QString(selected).replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}

} // namespace winzarv
