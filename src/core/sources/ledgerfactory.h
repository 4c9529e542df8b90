// Veltrix — KPI dashboard for small businesses.
#pragma once

#include "ledgerdetail.h"

#include <memory>

class NumberFormat;
struct Settings;

// The journal detail of the configured accounting package, or nothing for a package this
// build cannot read.
std::unique_ptr<LedgerDetail> createLedgerDetail(const Settings &settings,
                                                 const NumberFormat &numbers);
