// Veltrix — KPI dashboard for small businesses.
#include "csvwriter.h"

using namespace Qt::StringLiterals;

namespace CsvWriter {

namespace {
const QString Crlf = u"\r\n"_s;
// A spreadsheet reads the file as UTF-8 only when it starts with the byte order mark.
const QString ByteOrderMark = QString(QChar(0xFEFF));
} // namespace

// A spreadsheet runs a text that starts like a formula (=, +, -, @, or a tab or return before
// one); such a text is written with a leading apostrophe, which makes it plain text there.
QString inert(const QString &text)
{
    static const QString formulaStarts = u"=+-@\t\r"_s;
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

QString field(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n') &&
        !text.contains(u'\r'))
        return text;
    return u'"' + QString(text).replace(u"\""_s, u"\"\""_s) + u'"';
}

QString cellText(const GridTable::Cell &cell)
{
    switch (cell.kind) {
    case GridTable::Kind::Empty:
        return {};
    case GridTable::Kind::Text:
        return inert(cell.shown);
    case GridTable::Kind::Money:
        return QString::number(cell.number, 'f', 2);
    case GridTable::Kind::Percent:
        return QString::number(cell.number, 'f', cell.decimals) + u'%';
    case GridTable::Kind::Number:
        return QString::number(cell.number, 'f', cell.decimals);
    }
    return {};
}

QString text(const QList<GridExport::Sheet> &sheets)
{
    QString csv = ByteOrderMark;
    if (sheets.isEmpty())
        return csv;
    QStringList header{u"Tab"_s};
    for (const GridTable::Column &column : sheets.first().table.columns())
        header << field(inert(column.header));
    csv += header.join(u',') + Crlf;
    for (const GridExport::Sheet &sheet : sheets) {
        for (const QList<GridTable::Cell> &row : sheet.table.rows()) {
            QStringList line{field(inert(sheet.caption))};
            for (const GridTable::Cell &cell : row)
                line << field(cellText(cell));
            csv += line.join(u',') + Crlf;
        }
    }
    return csv;
}

} // namespace CsvWriter
