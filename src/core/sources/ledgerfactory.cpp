// Veltrix — KPI dashboard for small businesses.
#include "ledgerfactory.h"

#include "moneyworksledger.h"
#include "myobledger.h"
#include "restmoneyworkslink.h"

#include "common/settings.h"

using namespace Qt::StringLiterals;

std::unique_ptr<LedgerDetail> createLedgerDetail(const Settings &settings,
                                                 const NumberFormat &numbers)
{
    if (settings.accPackage == u"MYOB"_s)
        return std::make_unique<MyobLedger>(settings);
    if (settings.accPackage == u"MoneyWorks"_s) {
        auto link = std::make_unique<RestMoneyWorksLink>(settings.accFileUser, settings.accFilePass,
                                                         settings.moneyWorksTimeoutSeconds);
        return std::make_unique<MoneyWorksLedger>(settings, numbers, std::move(link));
    }
    return nullptr;
}
