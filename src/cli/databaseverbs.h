// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QStringList>

namespace DatabaseVerbs {

// create-database SCRIPT OUTPUT: makes a database file from a SQL script (the build makes
// new.db this way).
int createDatabase(const QStringList &arguments);

// copy-database FROM TO: copies a shared database between a main.db file (or its folder) and a
// PostgreSQL server (postgresql://host[:port]/database), into an empty target only, and checks
// the copy against the source.
int copyDatabase(const QStringList &arguments);

} // namespace DatabaseVerbs
