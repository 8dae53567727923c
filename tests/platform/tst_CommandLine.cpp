// Command lines of the settings file run as words, never through a shell.

#include "platform/CommandLine.h"

#include <QTest>

using namespace winzarv;

// Checks command lines in three stages: splitting text into words, splitting with placeholders
// filled in, and filling alone. The first two are table driven, and the words tests share one
// fixed list of values. Throughout, a value must stay data: its blanks, semicolons and percent
// signs never create new words or further replacements.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitWords_data();
    void splitWords();
    void words_data();
    void words();
    void fillKeepsValuesAsData();
};

void TestCommandLine::splitWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("blanks") << "zdbsp -o %WAD%  %OLD%"
                            << QStringList{"zdbsp", "-o", "%WAD%", "%OLD%"};
    QTest::newRow("leading, trailing, tabs") << " \tted\t%LUMP% " << QStringList{"ted", "%LUMP%"};
    QTest::newRow("quotes group") << "\"/opt/my tools/paint\" \"%FILE%\""
                                  << QStringList{"/opt/my tools/paint", "%FILE%"};
    // Quotes only switch grouping on and off, so a word goes on after the closing quote and the c
    // joins it.
    QTest::newRow("quotes inside a word") << "--out=\"a b\"c" << QStringList{"--out=a bc"};
    // Quotes with nothing between them still make a word, unlike a placeholder filled with an
    // empty value in words_data.
    QTest::newRow("empty quotes") << "x \"\" y" << QStringList{"x", "", "y"};
    QTest::newRow("unclosed quote runs to the end") << "x \"a b" << QStringList{"x", "a b"};
    QTest::newRow("shell characters are text") << "a;b |c $(d)" << QStringList{"a;b", "|c", "$(d)"};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestCommandLine::splitWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(CommandLine::splitWords(text), words);
}

void TestCommandLine::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    // Holds a blank and a semicolon, which would split the word or start a second command in a
    // shell. It must equal the %WAD% value in words().
    const QString wad = "/home/u/my wads/e1;rm x.wad";
    QTest::newRow("value with blanks stays one word")
        << "deu -w %DOOM% -file  %DATA%  %WAD%"
        << QStringList{"deu", "-w", "/g/DOOM.WAD", "-file", wad};
    QTest::newRow("placeholder inside a word")
        << "tool --wad=%WAD% %LEVEL%" << QStringList{"tool", "--wad=" + wad, "E1M1"};
    QTest::newRow("unlisted placeholder stays")
        << "tool %MUS% %WAD%" << QStringList{"tool", "%MUS%", wad};
    // The empty %DATA% value removes its word even inside quotes, so no empty argument reaches the
    // program.
    QTest::newRow("quoted empty placeholder dropped")
        << "tool \"%DATA%\" x" << QStringList{"tool", "x"};
}

void TestCommandLine::words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    const QList<Placeholder> values{{"%DOOM%", "/g/DOOM.WAD"},
                                    {"%DATA%", ""},
                                    {"%WAD%", "/home/u/my wads/e1;rm x.wad"},
                                    {"%LEVEL%", "E1M1"}};
    QCOMPARE(CommandLine::words(text, values), words);
}

void TestCommandLine::fillKeepsValuesAsData()
{
    // A value that holds a placeholder's text is not filled in again, and a
    // value holding its own placeholder is still put in.
    const QList<Placeholder> values{
        {"%OLD%", "/w/%LEVEL%OLD"}, {"%LEVEL%", "E1M1"}, {"%WAD%", "/w/%WAD%.WAD"}};
    // %OLD% brings in the text %LEVEL%, which stays, while the %LEVEL% of the template becomes
    // E1M1. Replacing one placeholder after another over the whole text would change both.
    QCOMPARE(CommandLine::fill("rmb %OLD% %WAD% %LEVEL%", values),
             QString("rmb /w/%LEVEL%OLD /w/%WAD%.WAD E1M1"));
    // Neither a doubled percent sign nor a name without its closing one is a placeholder, so the
    // text comes back unchanged.
    QCOMPARE(CommandLine::fill("100%% %LEVEL", values), QString("100%% %LEVEL"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
