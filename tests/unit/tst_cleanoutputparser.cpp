#include "cleanoutputparser.h"
#include <QTest>
class tst_cleanoutputparser : public QObject { Q_OBJECT
private slots:
    void smoke() { QCOMPARE(CleanOutputParser::parse(QString()).spaceSaved, QStringLiteral("0KB")); }
};
QTEST_GUILESS_MAIN(tst_cleanoutputparser)
#include "tst_cleanoutputparser.moc"
