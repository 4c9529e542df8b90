// Veltrix — KPI dashboard for small businesses.
#include "databaseverbs.h"

#include "database/schemascript.h"
#include "verbcommandline.h"

#include <QTextStream>

using namespace Qt::StringLiterals;

namespace DatabaseVerbs {

int createDatabase(const QStringList &arguments)
{
    VerbCommandLine command(u"create-database"_s, u"SCRIPT OUTPUT"_s,
                            u"Makes a database file from a SQL script."_s);
    command.parser().addPositionalArgument(u"SCRIPT"_s, u"the SQL script"_s);
    command.parser().addPositionalArgument(u"OUTPUT"_s, u"the database file to write"_s);
    if (const auto done = command.parse(arguments, 2, 2))
        return *done;
    const QStringList files = command.parser().positionalArguments();
    if (const auto problem = createDatabaseFromScript(files[0], files[1])) {
        QTextStream(stderr) << *problem << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace DatabaseVerbs
