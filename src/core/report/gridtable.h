// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class GridModel;
class NumberFormat;

// What a grid shows, as a table another program can take in: the visible columns but the
// Field ID, the visible rows, and each cell as the kind of figure its text is, with its number,
// its decimals and its colours. The figures keep the sign the grid shows.
class GridTable
{
public:
    enum class Kind { Empty, Text, Money, Percent, Number };

    struct Cell
    {
        Kind kind = Kind::Empty;
        QString shown;       // the grid's own text
        double number = 0.0; // a percentage as the grid writes it: 12.5 for "12.5%"
        int decimals = 0;
        int alignment = 0; // GridModel::CellAlignment
        std::optional<QColor> back;
        std::optional<QColor> fore;
        bool bold = false;
        bool heading = false; // the larger font of a heading line
    };

    struct Column
    {
        QString key;
        QString header;
        int alignment = 0; // GridModel::Alignment
    };

    static GridTable fromGrid(const GridModel &grid, const NumberFormat &numbers);
    // The cell of a figure column read from its text: "$ -1,234.50", "12.5%", "3".
    static Cell figure(const QString &text, const NumberFormat &numbers);

    const QList<Column> &columns() const { return m_columns; }
    const QList<QList<Cell>> &rows() const { return m_rows; }

private:
    QList<Column> m_columns;
    QList<QList<Cell>> m_rows;
};
