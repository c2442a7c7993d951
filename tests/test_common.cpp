#include <QtTest>
class TestCommon : public QObject {
    Q_OBJECT
};
QTEST_MAIN(TestCommon)
#include "test_common.moc"
