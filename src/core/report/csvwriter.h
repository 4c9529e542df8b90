// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "gridexport.h"

// Comma-separated text of one or more tabs (RFC 4180): a header line, then one line per
// visible row with the tab's name first, so every tab of an export fits one file. Figures are
// plain numbers a spreadsheet reads as numbers ("-1234.50", "12.5%"); the rest is text as
// shown.
namespace CsvWriter {

QString text(const QList<GridExport::Sheet> &sheets);
// A field quoted when it holds a comma, a quote or a line break, quotes doubled.
QString field(const QString &text);
// A text a spreadsheet would run as a formula, made plain text by a leading apostrophe.
QString inert(const QString &text);
// A cell as the file writes it.
QString cellText(const GridTable::Cell &cell);

} // namespace CsvWriter
