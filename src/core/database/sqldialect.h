// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Every piece of SQL text that differs between the two engines the shared database may live
// in: a SQLite file in a folder, or a PostgreSQL server. The rest of the program writes its
// statements once, with identifiers in back-quotes where they need quoting, and asks the
// dialect of its connection for whatever differs.
//
// On the server, identifiers are folded to lower case (the tables are made without quotes), so
// a quoted identifier is quoted in lower case there.
class SqlDialect
{
public:
    enum class Engine { Sqlite, Postgres };

    explicit SqlDialect(Engine engine)
        : m_engine(engine)
    {}
    // The dialect of an open or opening connection, told by its driver.
    static SqlDialect of(const QSqlDatabase &database);

    // A DBPath that names a database server (postgresql://…) rather than a folder.
    static bool isServerLocation(const QString &location);

    Engine engine() const { return m_engine; }
    bool isServer() const { return m_engine == Engine::Postgres; }

    // The name as the engine keeps it in its catalogue, for looking a table or column up.
    QString storedName(const QString &identifier) const
    {
        return isServer() ? identifier.toLower() : identifier;
    }
    QString quoted(const QString &identifier) const;
    // One query for every (table, column) pair of the database's own tables: the catalogue
    // read in a single round trip.
    QString tableColumnsQuery() const;
    // The statement with every back-quoted identifier quoted for this engine.
    QString translate(const QString &sql) const;

    // The query of one table, its rows in the table's natural order: the order they were
    // added, as SQLite gives them unasked. A server gives unordered rows in whatever order its
    // storage holds them, which changes as rows are updated.
    QString inNaturalOrder(const QString &sql, const QString &table) const;

    // " LIKE ? ESCAPE '\'" that ignores case on both engines; the bound text is made literal
    // with likeLiteral.
    QString caseInsensitiveLike() const;
    static QString likeLiteral(const QString &text);

    // A read transaction sees one state of the database from its first statement to its end;
    // a write transaction takes the write lock at once where the engine needs that.
    QString beginRead() const;
    QString beginWrite() const;

    // A text column read as a whole number, its leading digits as SQLite reads them, 0 when
    // it holds none.
    QString wholeNumber(const QString &column) const;
    // "column <op> ?" that also holds when both are null.
    QString sameAsBound(const QString &quotedColumn) const;

    // The CREATE statements of the SQLite template, as this engine takes them.
    QStringList schemaStatements(const QStringList &sqliteStatements) const;
    // After rows were copied with their IDs, new rows must be numbered after them.
    QStringList afterRowsCopied(const QStringList &tables) const;

private:
    Engine m_engine;
};
