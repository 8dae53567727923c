// placeholder, filled below
#include <QTest>
class TestZarvonTool : public QObject
{
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestZarvonTool)
#include "tst_ZarvonTool.moc"
