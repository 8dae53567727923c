// Identification rows and the matching of entry names against them.

#include "shared/directive/Identification.h"

#include <QTest>

using namespace winzarv;

// Checks how a pattern row is laid out, which row of a list a name matches first, and which entry
// name is taken from a typed or chosen text. The matching test builds its rows with IdentRowText
// before it searches them, so it depends on the layout that rowText checks. The tables supply the
// inputs and the expected results, and nothing is kept between slots.
class TestIdentification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowText();
    void firstMatchingRow_data();
    void firstMatchingRow();
    void entryName_data();
    void entryName();
};

void TestIdentification::rowText()
{
    // The pattern is upper-cased and padded to 8 columns, then a blank and the description follow:
    // DEMO# takes 5 columns and 4 blanks come after it.
    QCOMPARE(IdentRowText("demo#", "Game Demo"), "DEMO#    Game Demo");
    QCOMPARE(IdentRowText("MUS_CPTD", "Heretic "), "MUS_CPTD Heretic ");
}

void TestIdentification::firstMatchingRow_data()
{
    QTest::addColumn<QStringList>("patterns");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    const QStringList demo{"DEMO#", "DS######"};
    QTest::newRow("demo2") << demo << "demo2" << 0;
    QTest::newRow("DEMO, shorter than pattern") << demo << "DEMO" << 0;
    // A "#" at the end takes one character or none, so DEMO# covers DEMO and DEMO2, but the sixth
    // character of DEMO12 has no place in it.
    QTest::newRow("DEMO12 too long for DEMO#") << demo << "DEMO12" << -1;
    QTest::newRow("DS...") << demo << "DSX" << 1;
    QTest::newRow("specific first") << QStringList{"DSDB####", "DS######"} << "DSDBLOAD" << 0;
    QTest::newRow("IMP itself") << QStringList{"IMP###"} << "IMP" << 0;
    QTest::newRow("IMP seven") << QStringList{"IMP###"} << "IMPSITE" << -1;
    QTest::newRow("seven # take up to 7") << QStringList{"#######"} << "TITLE" << 0;
    QTest::newRow("seven # refuse 8") << QStringList{"#######"} << "LUMPDATA" << -1;
    QTest::newRow("eight # take all") << QStringList{"########"} << "LUMPDATA" << 0;
    QTest::newRow("nine letters never") << QStringList{"########"} << "LUMPDATA9" << -1;
    // A letter or digit in a pattern must match itself, also after a "#": the A fills the "#", but
    // the 1 is not the 0.
    QTest::newRow("GAUN#0 needs the 0") << QStringList{"GAUN#0", "TROO####"} << "GAUNA1" << -1;
    QTest::newRow("GAUN#0") << QStringList{"GAUN#0"} << "gauna0" << 0;
    // The first match wins, not the closest one, so the order of the rows decides. The exact STBAR
    // in row 1 is not reached.
    QTest::newRow("broad before narrow") << QStringList{"ST######", "STBAR"} << "STBAR" << 0;
}

void TestIdentification::firstMatchingRow()
{
    QFETCH(QStringList, patterns);
    QFETCH(QString, name);
    QStringList rows;
    for (const QString& p : patterns)
        rows.append(IdentRowText(p, "description"));
    QTEST(FindIdentRow(rows, name), "row");
}

void TestIdentification::entryName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("completed") << "DEMO2    Game Demo"
                               << "DEMO2"
                               << "";
    QTest::newRow("case as typed") << "help1 x"
                                   << "help1"
                                   << "";
    QTest::newRow("placeholder left") << "DSPOSA## Former humans"
                                      << ""
                                      << "Replace all '#' by valid characters in DSPOSA##";
    // The message quotes the first 8 columns as they stand, so the three blanks after DEMO# are
    // part of the expected text.
    QTest::newRow("placeholder, blanks kept") << "DEMO#    Game Demo"
                                              << ""
                                              << "Replace all '#' by valid characters in DEMO#   ";
    // A text that starts with a blank gives no name and no error either, so an empty error alone
    // does not mean that there is a name.
    QTest::newRow("leading blank") << "  TITLE"
                                   << ""
                                   << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("long typed name cut to 8") << "ABCDEFGHIJ"
                                              << "ABCDEFGH"
                                              << "";
}

void TestIdentification::entryName()
{
    QFETCH(QString, text);
    const EntryNameResult result = EntryNameFromText(text);
    QTEST(result.name, "name");
    QTEST(result.error, "error");
}

QTEST_GUILESS_MAIN(TestIdentification)
#include "tst_Identification.moc"
