// Veltrix — KPI dashboard for small businesses.
#include "database/unicodelike.h"

#include <QTest>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

class TestUnicodeLike : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matches_data();
    void matches();
    void throughSql_data();
    void throughSql();
};

void TestUnicodeLike::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escape"); // empty: none
    QTest::addColumn<bool>("matched");
    QTest::newRow("empty matches empty") << QString() << QString() << QString() << true;
    QTest::newRow("empty matches nothing else") << QString() << u"a"_s << QString() << false;
    QTest::newRow("run matches empty") << u"%"_s << QString() << QString() << true;
    QTest::newRow("runs in order") << u"a%b%c"_s << u"aXbYc"_s << QString() << true;
    QTest::newRow("runs out of order") << u"a%b%c"_s << u"aXcYb"_s << QString() << false;
    QTest::newRow("run gives back") << u"%ab"_s << u"aab"_s << QString() << true;
    QTest::newRow("run must reach the end") << u"%ab"_s << u"abx"_s << QString() << false;
    QTest::newRow("one is one character") << u"a_c"_s << u"abbc"_s << QString() << false;
    QTest::newRow("one is a whole character") << u"_"_s << u"𝄞"_s << QString() << true;
    QTest::newRow("case beyond ASCII") << u"ÉMI_E"_s << u"émile"_s << QString() << true;
    QTest::newRow("escaped percent") << u"50\\%"_s << u"50%"_s << u"\\"_s << true;
    QTest::newRow("escaped percent is literal") << u"50\\%"_s << u"500"_s << u"\\"_s << false;
    QTest::newRow("escaped escape") << u"a\\\\b"_s << u"a\\b"_s << u"\\"_s << true;
    QTest::newRow("trailing escape") << u"a\\"_s << u"a\\"_s << u"\\"_s << false;
    QTest::newRow("escape is exact") << u"xAy"_s << u"XAY"_s << u"a"_s << true;
    QTest::newRow("no escape given") << u"50\\%"_s << u"50\\100"_s << QString() << true;
}

void TestUnicodeLike::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, escape);
    QFETCH(bool, matched);
    const auto escapeCharacter =
        escape.isEmpty() ? std::nullopt : std::optional<char32_t>(escape.toUcs4().first());
    QCOMPARE(UnicodeLike::matches(pattern, text, escapeCharacter), matched);
}

void TestUnicodeLike::throughSql_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("result"); // "error" when the statement must fail
    QTest::newRow("text, then pattern") << u"SELECT 'Åsa' LIKE 'å%'"_s << u"1"_s;
    QTest::newRow("pattern is not text") << u"SELECT 'å%' LIKE 'Åsa'"_s << u"0"_s;
    QTest::newRow("with escape") << u"SELECT 'a_b' LIKE 'A!_B' ESCAPE '!'"_s << u"1"_s;
    QTest::newRow("null") << u"SELECT NULL LIKE 'a'"_s << u"null"_s;
    QTest::newRow("blob") << u"SELECT x'41' LIKE 'a'"_s << u"0"_s;
    QTest::newRow("pattern over the engine's limit")
        << u"SELECT 'a' LIKE printf('%.*c', 50001, 'a')"_s << u"error"_s;
    QTest::newRow("long escape") << u"SELECT 'a' LIKE 'a' ESCAPE 'ab'"_s << u"error"_s;
}

void TestUnicodeLike::throughSql()
{
    QFETCH(QString, sql);
    QFETCH(QString, result);
    sqlite3 *handle = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &handle), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> owner(handle, sqlite3_close);
    UnicodeLike::installOn(handle);
    sqlite3_stmt *statement = nullptr;
    QCOMPARE(sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &statement, nullptr),
             SQLITE_OK);
    const int step = sqlite3_step(statement);
    const QString answer = step != SQLITE_ROW ? u"error"_s
                           : sqlite3_column_type(statement, 0) == SQLITE_NULL
                               ? u"null"_s
                               : QString::number(sqlite3_column_int(statement, 0));
    sqlite3_finalize(statement);
    QCOMPARE(answer, result);
}

QTEST_GUILESS_MAIN(TestUnicodeLike)
#include "tst_unicodelike.moc"
