/*
 * Records names in a SQLite table and reports whether a name was new or already there. open()
 * readies the connection in stages: the file, the wait for other writers, write-ahead logging, the
 * table and the INSERT statement; if one fails, it closes the handle, fills `error` and returns
 * null. claim() reuses that one statement under the mutex, and the number of changed rows tells a
 * new name from a known one.
 */
#include "NameStore.h"

#include <sqlite3.h>

namespace names {

namespace {

// How long a claim waits for another connection's write before it fails.
constexpr int busyTimeoutMs = 5000;

const char* const schema =
    "CREATE TABLE IF NOT EXISTS names ("
    " name TEXT PRIMARY KEY NOT NULL,"
    " claimed_at INTEGER NOT NULL"
    ") WITHOUT ROWID";

const char* const insertSql =
    "INSERT OR IGNORE INTO names (name, claimed_at) VALUES (?1, CAST(strftime('%s', 'now') AS INTEGER))";

std::string failure(sqlite3* db, const char* what)
{
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

}  // namespace

std::unique_ptr<NameStore> NameStore::open(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    // The store serialises its own use of the connection, so SQLite's own mutex is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // Even a failed open normally yields a handle, which carries the message and must still be
        // closed. It is null when SQLite had no memory for it, the case failure() covers.
        error = failure(db, ("cannot open " + path).c_str());
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);

    // WAL lets several server processes share the file, and a crash never leaves half a claim.
    sqlite3_stmt* mode = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) == SQLITE_OK &&
        sqlite3_step(mode) == SQLITE_ROW) {
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(mode, 0));
        wal = answer && std::string_view(answer) == "wal";
    }
    sqlite3_finalize(mode);
    if (!wal) {
        error = failure(db, ("cannot switch " + path + " to write-ahead logging").c_str());
        sqlite3_close(db);
        return nullptr;
    }

    sqlite3_stmt* insert = nullptr;
    if (sqlite3_exec(db, schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, insertSql, -1, &insert, nullptr) != SQLITE_OK) {
        error = failure(db, ("cannot set up the names table in " + path).c_str());
        sqlite3_close(db);
        return nullptr;
    }
    return std::unique_ptr<NameStore>(new NameStore(db, insert));
}

NameStore::NameStore(sqlite3* db, sqlite3_stmt* insert) : m_db(db), m_insert(insert) {}

NameStore::~NameStore()
{
    // The statement goes first: sqlite3_close refuses to close a connection that still has an
    // unfinalized statement.
    sqlite3_finalize(m_insert);
    sqlite3_close(m_db);
}

NameStore::Claim NameStore::claim(std::string_view name)
{
    std::lock_guard lock(m_mutex);
    sqlite3_reset(m_insert);
    if (sqlite3_bind_text(m_insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        return {Outcome::Failed, failure(m_db, "cannot bind the name")};
    Claim result{Outcome::Failed, {}};
    // For a name already stored, OR IGNORE skips the row, which still ends in SQLITE_DONE but with
    // 0 changes; a new row gives 1.
    if (sqlite3_step(m_insert) == SQLITE_DONE)
        result.outcome = sqlite3_changes(m_db) == 1 ? Outcome::Claimed : Outcome::Taken;
    else
        result.error = failure(m_db, "cannot store the name");
    sqlite3_reset(m_insert);
    sqlite3_clear_bindings(m_insert);
    return result;
}

}  // namespace names
