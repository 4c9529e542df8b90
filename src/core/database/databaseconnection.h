// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "sqldialect.h"
#include "sqliteconnection.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The shared database wherever it lives: a SQLite file (the location is its path) or a
// PostgreSQL database (the location is a postgresql:// URI). The password never comes from the
// location: the server's client library finds it the usual ways (~/.pgpass, PGPASSFILE,
// PGSERVICE, PGPASSWORD, or peer and GSS authentication that need none).
class DatabaseConnection
{
public:
    DatabaseConnection();
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection &) = delete;
    DatabaseConnection &operator=(const DatabaseConnection &) = delete;

    std::optional<DbError> open(const QString &location,
                                SqliteConnection::Mode mode = SqliteConnection::Mode::ExistingFile);
    void close();
    bool isOpen() const;
    // The failure of the last open() of the server location, handed out once: a step that
    // follows another which just failed to reach the server reports that failure rather than
    // waiting for the server's time limit a second time.
    std::optional<DbError> takeFailure(const QString &location);

    QSqlDatabase database() const;
    SqlDialect dialect() const { return m_dialect; }
    QString location() const { return m_location; }

    // The SQLite handle, null on a server.
    sqlite3 *handle() const { return m_file.handle(); }
    void setBusyTimeout(int milliseconds) { m_file.setBusyTimeout(milliseconds); }

    // The tables of the database (on a server, of the schema its user works in), names as the
    // engine keeps them.
    QStringList tables() const;

    // Runs statements one after the other; the first failure stops it.
    std::optional<DbError> execute(const QStringList &statements);

private:
    std::optional<DbError> openServer(const QString &uri);

    SqliteConnection m_file;
    QString m_serverName;
    QString m_location;
    std::optional<DbError> m_failure; // of the last open() of m_location
    SqlDialect m_dialect{SqlDialect::Engine::Sqlite};
};
