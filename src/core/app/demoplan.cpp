// Veltrix — KPI dashboard for small businesses.
#include "demoplan.h"

#include "appcontext.h"
#include "contextwiring.h"

#include "database/maindatabase.h"
#include "database/targetstore.h"
#include "engine/perioddataset.h"
#include "engine/rangeloader.h"
#include "engine/usualsign.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace DemoPlan {

namespace {

// Sales, repair orders and net profit grow by a twentieth on the same month a year earlier.
constexpr qint64 GrowingLines[] = {13, 21, 35, 43, 79, 7, 110};
// Margins a point above.
constexpr qint64 MarginLines[] = {1, 2, 5, 11};
constexpr double Growth = 1.05;
constexpr double MarginStep = 1.0;
const QDate PlanStart(2025, 7, 1);

} // namespace

std::optional<QString> write(AppContext &context)
{
    PeriodDataSet &data = context.periodDataSet();
    RangeLoader loader = ContextWiring::rangeLoader(context);
    TargetStore::Changes changes;
    for (int month = 0; month < 12; ++month) {
        const QDate planned = PlanStart.addMonths(month);
        const QDate earlier = planned.addYears(-1);
        if (!loader.loadSlot(0, earlier, earlier.addMonths(1).addDays(-1)))
            return u"the figures of %1 could not be loaded"_s.arg(earlier.toString(u"MMMM yyyy"_s));
        const int key = TargetPlan::monthKey(planned);
        for (const qint64 id : GrowingLines) {
            const double shown = UsualSign::shown(id, data.getFieldValue(id));
            changes.months[id].insert(key, std::round(shown * Growth));
        }
        for (const qint64 id : MarginLines) {
            const double shown = UsualSign::shown(id, data.getFieldValue(id));
            changes.months[id].insert(key, std::round((shown + MarginStep) * 10.0) / 10.0);
        }
    }
    changes.lines.insert(11, {28.0, TargetPlan::FromLine});
    changes.lines.insert(55, {8.0, TargetPlan::FromLine});
    data.slot(0) = PeriodDataSet::Slot();
    MainDatabase &database = context.mainDatabase();
    if (const auto error = TargetStore::save(database.connection(), changes))
        return u"the demo's targets could not be written: "_s + error->description;
    if (const auto error = database.rereadTargets())
        return error->description;
    return std::nullopt;
}

} // namespace DemoPlan
