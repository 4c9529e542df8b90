// Veltrix — KPI dashboard for small businesses.
#include "unicodelike.h"

#include <QChar>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <span>

namespace {

// Greedy matching that returns to the last "%" on a mismatch: linear in the usual case and
// never worse than pattern length times text length. Case folding maps each character to one
// character, so characters fold one at a time.
template<typename Character>
bool matchesSequence(std::span<const Character> pattern, std::span<const Character> text,
                     std::optional<char32_t> escape)
{
    const auto same = [](char32_t left, char32_t right) {
        return left == right || QChar::toCaseFolded(left) == QChar::toCaseFolded(right);
    };
    const auto isRun = [&](char32_t character) {
        return character == U'%' && !(escape && *escape == U'%');
    };
    size_t at = 0;
    size_t position = 0;
    std::optional<size_t> afterLastRun;
    size_t runResumesAt = 0;
    while (position < text.size()) {
        if (at < pattern.size()) {
            const char32_t character = pattern[at];
            if (escape && character == *escape) {
                if (at + 1 == pattern.size())
                    return false;
                if (same(pattern[at + 1], text[position])) {
                    at += 2;
                    ++position;
                    continue;
                }
            } else if (isRun(character)) {
                afterLastRun = ++at;
                runResumesAt = position;
                continue;
            } else if (character == U'_' || same(character, text[position])) {
                ++at;
                ++position;
                continue;
            }
        }
        if (!afterLastRun)
            return false;
        at = *afterLastRun;
        position = ++runResumesAt;
    }
    while (at < pattern.size() && isRun(pattern[at]))
        ++at;
    return at == pattern.size();
}

std::span<const unsigned char> bytesOf(sqlite3_value *value)
{
    return {sqlite3_value_text(value), size_t(sqlite3_value_bytes(value))};
}

bool isAscii(std::span<const unsigned char> bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](unsigned char byte) { return byte < 0x80; });
}

QList<uint> codePointsOf(std::span<const unsigned char> utf8)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(utf8.data()), qsizetype(utf8.size()))
        .toUcs4();
}

void like(sqlite3_context *context, int argumentCount, sqlite3_value **arguments)
{
    // The engine's own cap on pattern length stays: matching costs pattern times text length.
    const int patternLimit =
        sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
    if (sqlite3_value_bytes(arguments[0]) > patternLimit) {
        sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    // Types first: asking for the text converts a value in place.
    for (int i = 0; i < argumentCount; ++i) {
        if (sqlite3_value_type(arguments[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    // As the engine is built here: a blob is nobody's name and no account's code.
    if (sqlite3_value_type(arguments[0]) == SQLITE_BLOB ||
        sqlite3_value_type(arguments[1]) == SQLITE_BLOB) {
        sqlite3_result_int(context, 0);
        return;
    }
    for (int i = 0; i < argumentCount; ++i) {
        if (sqlite3_value_text(arguments[i]) == nullptr) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    std::optional<char32_t> escape;
    if (argumentCount == 3) {
        const QList<uint> escapeText = codePointsOf(bytesOf(arguments[2]));
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = char32_t(escapeText.first());
    }
    // like(X, Y) is "Y LIKE X": the pattern comes first. Account codes are plain ASCII and are
    // matched thousands of times a load, so they are compared where they lie.
    const auto pattern = bytesOf(arguments[0]);
    const auto text = bytesOf(arguments[1]);
    const bool matched =
        isAscii(pattern) && isAscii(text)
            ? matchesSequence(pattern, text, escape)
            : matchesSequence<uint>(codePointsOf(pattern), codePointsOf(text), escape);
    sqlite3_result_int(context, matched);
}

} // namespace

namespace UnicodeLike {

bool matches(QStringView pattern, QStringView text, std::optional<char32_t> escape)
{
    return matchesSequence<uint>(pattern.toUcs4(), text.toUcs4(), escape);
}

void installOn(sqlite3 *handle)
{
    if (!handle)
        return;
    constexpr int Flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(handle, "like", 2, Flags, nullptr, like, nullptr, nullptr);
    sqlite3_create_function(handle, "like", 3, Flags, nullptr, like, nullptr, nullptr);
}

} // namespace UnicodeLike
