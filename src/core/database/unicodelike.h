// Veltrix — KPI dashboard for small businesses.
#pragma once

#include <QStringView>

#include <optional>

struct sqlite3;

// SQLite's own LIKE folds only the letters A to Z, so "émile" would not find "Émile" and
// "ΣΟΦΙΑ" would not find "σοφια". User names and account codes are compared as the accounting
// package's engine compares them: letters of any script match regardless of case, "%" stands
// for any run of characters and "_" for one.
namespace UnicodeLike {

// Whether text matches pattern. The escape character, compared as written, makes the character
// after it literal; a pattern that ends in the escape character matches nothing.
bool matches(QStringView pattern, QStringView text, std::optional<char32_t> escape = {});

// Replaces like(X,Y) and like(X,Y,Z) on the handle, which every LIKE of that connection calls.
void installOn(sqlite3 *handle);

} // namespace UnicodeLike
