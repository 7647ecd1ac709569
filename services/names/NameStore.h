#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace names {

// The claimed names, kept in one SQLite file. A claim is a single INSERT OR IGNORE on the
// primary key, so of two claims of one name exactly one wins, whether they come from this
// process or from another one sharing the file.
class NameStore {
public:
    enum class Outcome { Claimed, Taken, Failed };
    struct Claim {
        Outcome outcome;
        std::string error;  // the database's message when the outcome is Failed
    };

    // Null with a message in `error` when the file cannot be opened or set up.
    static std::unique_ptr<NameStore> open(const std::string& path, std::string& error);
    ~NameStore();
    NameStore(const NameStore&) = delete;
    NameStore& operator=(const NameStore&) = delete;

    // Safe to call from many threads at once; the caller checks the name rules first.
    Claim claim(std::string_view name);

private:
    NameStore(sqlite3* db, sqlite3_stmt* insert);

    std::mutex m_mutex;  // the statement and changes() belong to the one connection
    sqlite3* m_db;
    sqlite3_stmt* m_insert;
};

}  // namespace names
