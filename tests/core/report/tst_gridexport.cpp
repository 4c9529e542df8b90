// Veltrix — KPI dashboard for small businesses.
#include "exportreader.h"

#include "app/appcontext.h"
#include "app/contextwiring.h"
#include "app/demoworkspace.h"
#include "app/mainconnector.h"
#include "app/producecommand.h"
#include "app/settingsloader.h"
#include "common/recordingprompter.h"
#include "common/settingsstore.h"
#include "report/tabsheets.h"
#include "report/workbookwriter.h"
#include "views/comparisonranges.h"
#include "views/kpigrid.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestGridExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void matchesTheGrid_data();
    void matchesTheGrid();
    void sheetNames_data();
    void sheetNames();
    void refusesAndLeavesNothing_data();
    void refusesAndLeavesNothing();

private:
    // A tab as its window shows it to the demo's workshop user.
    void build(GridModel &grid, int tab, int pastCount);
    void compareCell(const GridModel &grid, int row, int column, const QJsonObject &cell,
                     bool workbook);
    TabSheets tabSheets()
    {
        return TabSheets(m_context->periodDataSet(), m_context->mainDatabase(), m_prompter,
                         m_context->numberFormat(), m_context->loginState());
    }

    QTemporaryDir m_dir;
    RecordingPrompter m_prompter;
    std::unique_ptr<AppContext> m_context;
};

void TestGridExport::initTestCase()
{
    QVERIFY(!DemoWorkspace::create(m_dir.filePath(u"demo"_s), QStringLiteral(VELTRIX_NEW_DB)));
    m_context = std::make_unique<AppContext>(
        std::make_unique<SettingsStore>(m_dir.filePath(u"demo/settings.ini"_s)), m_prompter,
        AppLocations::inFolder(m_dir.filePath(u"app"_s)));
    QVERIFY(loadSettings(*m_context).isEmpty() && connectMainDatabase(*m_context).isEmpty());
    m_context->setNumberFormat(NumberFormat(QLocale(QLocale::English, QLocale::Australia)));
    QVERIFY(ContextWiring::loginSession(*m_context).login(u"workshop"_s, u"panel1"_s));
    QCOMPARE(ProduceCommand(*m_context).produce({7, 2025, 6, 2026}),
             ProduceCommand::Outcome::Produced);
    PeriodDataSet &data = m_context->periodDataSet();
    const auto ranges =
        ComparisonRanges::earlierRanges(data.range(0), ComparisonRanges::Kind::Years, 4);
    for (int slot = 1; slot <= ranges.size(); ++slot)
        ContextWiring::rangeLoader(*m_context)
            .loadSlot(slot, ranges[slot - 1].start, ranges[slot - 1].end);
    data.setCurrentSlot(0);
}

void TestGridExport::build(GridModel &grid, int tab, int pastCount)
{
    if (pastCount == 0) {
        TabViewBuilder::addMainColumns(grid);
    } else {
        TabViewBuilder::addCompareColumns(grid);
        for (int slot = 1; slot <= pastCount; ++slot) {
            const int column = grid.columnIndex(u"value"_s + QString::number(slot));
            grid.setColumnVisible(column, true);
            grid.setColumnHeader(column, u"Period "_s + QString::number(slot));
        }
    }
    ContextWiring::tabViewBuilder(*m_context, grid).buildTabView(tab, pastCount);
    if (pastCount > 0)
        KpiGrid(grid, m_context->periodDataSet(), m_context->mainDatabase(), m_prompter,
                m_context->numberFormat())
            .computeAverages(pastCount);
    m_context->periodDataSet().setCurrentSlot(0);
}

void TestGridExport::compareCell(const GridModel &grid, int row, int column,
                                 const QJsonObject &cell, bool workbook)
{
    const QString text = grid.cellText(row, column);
    const QString key = grid.column(column).key;
    const QJsonValue value = cell[u"value"_s];
    const bool percent = text.endsWith(u'%');
    std::optional<double> number;
    if (key != u"label"_s && key != u"benchmark"_s) {
        number = text == u"$ -"_s
                     ? 0.0
                     : m_context->numberFormat().parseNumber(percent ? text.chopped(1) : text);
    }
    const QString where = u"%1 row %2 %3: %4 read as %5"_s.arg(grid.cellText(row, 5))
                              .arg(row)
                              .arg(key, text, value.toVariant().toString());
    if (text.isEmpty()) {
        QVERIFY2(value.isNull() || value.toString().isEmpty(), qPrintable(where));
    } else if (number && workbook) {
        QVERIFY2(qAbs(value.toDouble() - (percent ? *number / 100 : *number)) < 1e-9,
                 qPrintable(where));
        const QString format = cell[u"format"_s].toString();
        QVERIFY2(percent
                     ? format.endsWith(u'%')
                     : format.startsWith(text.startsWith(u'$') ? u"\"$ \"#,##0.00"_s : u"#,##0"_s),
                 qPrintable(where + u" "_s + format));
    } else if (number) {
        QVERIFY2(value.toString().endsWith(u'%') == percent, qPrintable(where));
        QVERIFY2(qAbs(QString(value.toString()).remove(u'%').toDouble() - *number) < 1e-9,
                 qPrintable(where));
    } else {
        QVERIFY2(value.toString() == text, qPrintable(where));
    }
    if (!workbook)
        return;
    const GridModel::Cell &source = grid.cell(row, column);
    QCOMPARE(cell[u"fill"_s].toString(), source.back ? source.back->name() : QString());
    QCOMPARE(cell[u"font"_s].toString(), source.fore ? source.fore->name() : QString());
    QCOMPARE(cell[u"bold"_s].toBool(), source.font ? source.font->bold : grid.font().bold);
}

void TestGridExport::matchesTheGrid_data()
{
    QTest::addColumn<int>("pastCount");
    QTest::addColumn<bool>("everyTab");
    QTest::addColumn<QString>("file");
    QTest::newRow("main window, every tab, workbook") << 0 << true << u"main.xlsx"_s;
    QTest::newRow("main window, this tab, csv") << 0 << false << u"main.csv"_s;
    QTest::newRow("comparison, this tab, workbook") << 4 << false << u"compare.xlsx"_s;
    QTest::newRow("comparison, every tab, csv") << 4 << true << u"compare.csv"_s;
}

void TestGridExport::matchesTheGrid()
{
    QFETCH(int, pastCount);
    QFETCH(bool, everyTab);
    QFETCH(QString, file);
    constexpr int Labour = 2;
    GridModel shown;
    build(shown, Labour, pastCount);
    // A label a file format could trip over, on the first Field line.
    int tricky = 1;
    while (!shown.isRowVisible(tricky) || shown.cellText(tricky, 2) == u"1"_s)
        ++tricky;
    shown.setCellText(tricky, shown.columnIndex(u"label"_s), u"Paint \"special\", 5% off\nnow"_s);

    QList<int> tabs{Labour};
    QList<GridExport::Sheet> sheets{tabSheets().current(shown, Labour)};
    if (everyTab) {
        tabs = {0};
        for (const DemoWorkspace::DemoUser &user : DemoWorkspace::users()) {
            if (user.name == u"workshop"_s)
                tabs += user.tabs;
        }
        sheets = tabSheets().everyTab(shown, pastCount);
    }
    const QString path = m_dir.filePath(file);
    const GridExport::Heading heading{
        GridExport::businessName(m_context->settingsStore(), m_context->settings()),
        u"1/7/25 to 30/6/26"_s, QDate(2026, 12, 7)};
    QCOMPARE(heading.business, QFileInfo(DemoWorkspace::CompanyFileName).completeBaseName());
    const std::optional<QString> problem = GridExport::write(path, sheets, heading);
    QVERIFY2(!problem, qPrintable(problem.value_or(QString())));

    const bool workbook = file.endsWith(u".xlsx"_s);
    const QJsonArray read = readExport(path);
    QCOMPARE(read.size(), workbook ? tabs.size() : 1);
    QJsonArray csvRows = read.first()[u"rows"_s].toArray();
    int csvLine = 1;
    for (int i = 0; i < tabs.size(); ++i) {
        GridModel built;
        if (tabs[i] != Labour || everyTab)
            build(built, tabs[i], pastCount);
        const GridModel &grid = tabs[i] == Labour && !everyTab ? shown : built;
        const QString caption = TabSheets::caption(tabs[i]);
        const QJsonArray rows = workbook ? read[i][u"rows"_s].toArray() : csvRows;
        int line = workbook ? WorkbookWriter::HeaderRow : csvLine;
        if (workbook) {
            QCOMPARE(read[i][u"name"_s].toString(), caption);
            QCOMPARE(rows[0][0][u"value"_s].toString(), heading.business);
            QCOMPARE(rows[1][0][u"value"_s].toString(), caption + u": "_s + heading.range);
            QCOMPARE(rows[2][0][u"value"_s].toString(), u"Exported 7 Dec 2026"_s);
        }
        QList<int> columns;
        for (int c = 1; c <= grid.columnCount(); ++c) {
            if (grid.column(c).visible && grid.column(c).key != u"id"_s)
                columns << c;
        }
        const QJsonArray header = rows[workbook ? line - 1 : 0].toArray();
        QCOMPARE(header.size(), columns.size() + (workbook ? 0 : 1));
        for (int c = 0; c < columns.size(); ++c)
            QCOMPARE(header[c + (workbook ? 0 : 1)][u"value"_s].toString(),
                     grid.column(columns[c]).header);
        for (int r = 1; r <= grid.rowCount(); ++r) {
            if (!grid.isRowVisible(r))
                continue;
            const QJsonArray cells = rows[line++].toArray();
            if (!workbook)
                QCOMPARE(cells[0][u"value"_s].toString(), caption);
            for (int c = 0; c < columns.size(); ++c)
                compareCell(grid, r, columns[c], cells[c + (workbook ? 0 : 1)].toObject(),
                            workbook);
            if (QTest::currentTestFailed())
                return;
        }
        if (workbook)
            QCOMPARE(rows.size(), qsizetype(line));
        csvLine = line;
    }
    if (!workbook)
        QCOMPARE(csvRows.size(), csvLine);
}

void TestGridExport::sheetNames_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("name");
    const QString x31(31, u'x');
    QTest::newRow("forbidden characters")
        << u"Q1 [draft]: a/b\\c*?"_s << QStringList() << u"Q1 draft abc"_s;
    QTest::newRow("too long") << QString(40, u'x') << QStringList() << x31;
    QTest::newRow("taken in another case")
        << u"Summary"_s << QStringList{u"SUMMARY"_s} << u"Summary (2)"_s;
    QTest::newRow("long and taken twice")
        << x31 << QStringList{x31, x31.left(27) + u" (2)"_s} << x31.left(27) + u" (3)"_s;
    QTest::newRow("nothing left") << u"'?'"_s << QStringList() << u"Sheet"_s;
}

void TestGridExport::sheetNames()
{
    QFETCH(QString, caption);
    QFETCH(QStringList, taken);
    QFETCH(QString, name);
    QCOMPARE(WorkbookWriter::sheetName(caption, taken), name);
}

void TestGridExport::refusesAndLeavesNothing_data()
{
    QTest::addColumn<QString>("path");
    QVERIFY(QDir(m_dir.path()).mkpath(u"folder.xlsx"_s));
    QTest::newRow("missing folder") << m_dir.filePath(u"missing/tabs.csv"_s);
    QTest::newRow("a folder of that name") << m_dir.filePath(u"folder.xlsx"_s);
    QTest::newRow("not a spreadsheet") << m_dir.filePath(u"tabs.txt"_s);
}

void TestGridExport::refusesAndLeavesNothing()
{
    QFETCH(QString, path);
    GridModel grid;
    build(grid, 1, 0);
    const QStringList before =
        QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const std::optional<QString> problem =
        GridExport::write(path, {tabSheets().current(grid, 1)}, {u"Shop"_s, u"range"_s, {}});
    QVERIFY(problem.has_value());
    QVERIFY2(problem->contains(QFileInfo(path).fileName()), qPrintable(*problem));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

QTEST_GUILESS_MAIN(TestGridExport)
#include "tst_gridexport.moc"
