// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QStringList>

namespace ExplainVerb {

// explain --field ID --from YYYY-MM --to YYYY-MM --user NAME --password PW [--settings FILE]
//         [--format text|json]
// Produces the range as the Produce command does and prints how the Field's figure came
// about: its accounts and their journal lines, or its formula and inputs, as a tree.
int explain(const QStringList &arguments);

} // namespace ExplainVerb
