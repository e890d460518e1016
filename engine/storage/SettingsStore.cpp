#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Result.h"

namespace quartet::engine {

namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps each value's own storage class and an
// integer reads back as an integer, a string as text.
constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* UPSERT =
    "INSERT INTO settings (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* REMOVE = "DELETE FROM settings WHERE key = ?1";
constexpr const char* SELECT_ALL = "SELECT key, value FROM settings";

constexpr int LOCK_WAIT_MS = 1000;

// Side files SQLite may keep next to a database; a stale one beside a fresh file would be replayed into it.
constexpr const char* SIDE_FILES[] = {"-wal", "-shm", "-journal"};

std::string quoted(const fs::path& file) { return "'" + file.string() + "'"; }

fs::path withSuffix(fs::path file, const std::string& suffix) { return file += suffix; }

// Whether file exists; an error while looking counts as absent, since the caller only renames what is there.
bool present(const fs::path& file) {
    std::error_code ignored;
    return fs::exists(file, ignored);
}

// An empty string_view may carry a null pointer, which SQLite would store as NULL instead of "".
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// SQLite's check reports span lines; a log entry is one line.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

// Renames a broken database with its side files to one unused name; side files go first so that a
// failure never leaves a stale one beside the fresh database.
Result<fs::path> setAside(const fs::path& file) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const std::string stamp = ".broken-" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
    fs::path aside = withSuffix(file, stamp);
    for (int copy = 2; present(aside); ++copy) aside = withSuffix(file, stamp + "-" + std::to_string(copy));

    std::error_code failed;
    for (const char* side : SIDE_FILES) {
        const fs::path from = withSuffix(file, side);
        if (!present(from)) continue;
        fs::rename(from, withSuffix(aside, side), failed);
        if (failed) return Error{"renaming " + quoted(from) + ": " + failed.message()};
    }
    fs::rename(file, aside, failed);
    if (failed) return Error{"renaming to " + quoted(aside) + ": " + failed.message()};
    return aside;
}

}  // namespace

struct SettingsStore::Database {
    struct Close {
        void operator()(sqlite3* handle) const { sqlite3_close(handle); }
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    fs::path file;
    // Declared before the statements so that they are finalized before the connection closes.
    std::unique_ptr<sqlite3, Close> handle;
    Statement upsert;
    Statement remove;

    // Opens file as a checked WAL database and reads every value into values; the reason on failure.
    static Result<std::unique_ptr<Database>> open(const fs::path& file, Values& values, Log& log);

    Error failure(const std::string& step) const { return Error{step + ": " + sqlite3_errmsg(handle.get())}; }

    Result<Statement> prepare(const char* sql, const std::string& step, unsigned flags = 0) {
        sqlite3_stmt* statement = nullptr;
        const int prepared = sqlite3_prepare_v3(handle.get(), sql, -1, flags, &statement, nullptr);
        Statement owned(statement);
        if (prepared != SQLITE_OK) return failure(step);
        return owned;
    }

    Result<void> exec(const char* sql, const std::string& step) {
        if (sqlite3_exec(handle.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) return failure(step);
        return {};
    }

    // The first column of the first row of sql, or "" when there is no row.
    Result<std::string> firstText(const char* sql, const std::string& step) {
        auto statement = prepare(sql, step);
        if (!statement) return statement.error();
        const int stepped = sqlite3_step(statement->get());
        if (stepped == SQLITE_ROW) return columnText(statement->get(), 0);
        if (stepped == SQLITE_DONE) return std::string();
        return failure(step);
    }

    // Runs a bound statement as its own transaction, committed and synced before step returns.
    Result<void> run(sqlite3_stmt* statement, const std::string& step) {
        const bool done = sqlite3_step(statement) == SQLITE_DONE;
        Result<void> result = done ? Result<void>() : Result<void>(failure(step));
        sqlite3_reset(statement);
        return result;
    }

    Result<void> write(std::string_view key, const Value& value) {
        sqlite3_stmt* statement = upsert.get();
        int bound = bindText(statement, 1, key);
        if (bound == SQLITE_OK) {
            if (const int* number = std::get_if<int>(&value)) bound = sqlite3_bind_int(statement, 2, *number);
            else bound = bindText(statement, 2, std::get<std::string>(value));
        }
        if (bound != SQLITE_OK) return failure("binding the value");
        return run(statement, "writing");
    }

    Result<void> erase(std::string_view key) {
        if (bindText(remove.get(), 1, key) != SQLITE_OK) return failure("binding the key");
        return run(remove.get(), "deleting");
    }

    // A stored value as the store holds it; nothing for a value the store would never have written.
    static std::optional<Value> columnValue(sqlite3_stmt* row, int column) {
        const int type = sqlite3_column_type(row, column);
        if (type == SQLITE_TEXT) return columnText(row, column);
        if (type != SQLITE_INTEGER) return std::nullopt;
        const sqlite3_int64 number = sqlite3_column_int64(row, column);
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(number);
    }

    Result<void> load(Values& values, Log& log) {
        auto statement = prepare(SELECT_ALL, "reading");
        if (!statement) return statement.error();
        sqlite3_stmt* row = statement->get();
        int stepped;
        while ((stepped = sqlite3_step(row)) == SQLITE_ROW) {
            std::string key = columnText(row, 0);
            if (auto value = columnValue(row, 1)) values.insert_or_assign(std::move(key), std::move(*value));
            else
                log.warning("settings: key '" + key + "' in " + quoted(file) +
                            " holds neither a 32-bit integer nor a string; it is ignored");
        }
        if (stepped != SQLITE_DONE) return failure("reading");
        return {};
    }
};

Result<std::unique_ptr<SettingsStore::Database>> SettingsStore::Database::open(const fs::path& file, Values& values,
                                                                               Log& log) {
    auto database = std::make_unique<Database>();
    database->file = file;
    // NOMUTEX: the store belongs to the main thread, so SQLite's own locking would only cost time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &handle, flags, nullptr);
    database->handle.reset(handle);
    if (opened != SQLITE_OK) return database->failure("opening");
    // Another process (a second copy of the game, a tool) may hold the lock for a moment; waiting for
    // it beats setting a healthy file aside or dropping a write.
    sqlite3_busy_timeout(handle, LOCK_WAIT_MS);
    // Until the file has passed its checks, closing must neither checkpoint nor delete its log, so a
    // broken database is set aside whole.
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));

    const auto mode = database->firstText("PRAGMA journal_mode = WAL", "reading the file");
    if (!mode) return mode.error();
    if (mode.value() != "wal") return Error{"switching to WAL: the journal mode stayed '" + mode.value() + "'"};
    // FULL syncs the log at every commit, so a returned setter survives a power cut, not only a crash.
    if (auto synced = database->exec("PRAGMA synchronous = FULL", "setting synchronous writes"); !synced)
        return synced.error();
    const auto check = database->firstText("PRAGMA quick_check", "checking");
    if (!check) return check.error();
    if (check.value() != "ok") return Error{"check failed: " + oneLine(check.value())};
    if (auto created = database->exec(CREATE_TABLE, "creating the table"); !created) return created.error();

    auto upsert = database->prepare(UPSERT, "preparing writes", SQLITE_PREPARE_PERSISTENT);
    if (!upsert) return upsert.error();
    database->upsert = std::move(upsert).value();
    auto remove = database->prepare(REMOVE, "preparing deletes", SQLITE_PREPARE_PERSISTENT);
    if (!remove) return remove.error();
    database->remove = std::move(remove).value();

    Values loaded;
    if (auto read = database->load(loaded, log); !read) return read.error();
    values = std::move(loaded);
    sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    return database;
}

SettingsStore::SettingsStore(Log& log) : log_(&log) {}
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;
SettingsStore::~SettingsStore() = default;

SettingsStore SettingsStore::inMemory(Log& log) { return SettingsStore(log); }

SettingsStore SettingsStore::open(const fs::path& file, Log& log) {
    SettingsStore store(log);
    const std::string memoryOnly = "; settings are kept in memory only until the game closes";
    std::error_code failed;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), failed);
    if (failed) {
        log.error("settings: cannot create the folder " + quoted(file.parent_path()) + ": " + failed.message() +
                  memoryOnly);
        return store;
    }

    auto opened = Database::open(file, store.values_, log);
    if (!opened && present(file)) {
        const auto aside = setAside(file);
        if (!aside) {
            log.error("settings: cannot open " + quoted(file) + " (" + opened.error().message +
                      ") nor set it aside (" + aside.error().message + ")" + memoryOnly);
            return store;
        }
        log.warning("settings: database " + quoted(file) + " is broken (" + opened.error().message +
                    "); set aside as " + quoted(aside.value()) + ", starting with fresh settings");
        opened = Database::open(file, store.values_, log);
    }
    if (!opened) {
        log.error("settings: cannot create " + quoted(file) + " (" + opened.error().message + ")" + memoryOnly);
        return store;
    }
    store.database_ = std::move(opened).value();
    return store;
}

bool SettingsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return fallback;
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : fallback;
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::string(fallback);
    const std::string* text = std::get_if<std::string>(&found->second);
    return text ? *text : std::string(fallback);
}

void SettingsStore::setInt(std::string_view key, int value) { store(key, value); }

void SettingsStore::setString(std::string_view key, std::string_view value) { store(key, std::string(value)); }

void SettingsStore::deleteKey(std::string_view key) {
    if (database_) {
        if (auto erased = database_->erase(key); !erased)
            log_->error("settings: could not delete key '" + std::string(key) + "' from " + quoted(database_->file) +
                        " (" + erased.error().message + "); it stays deleted until the game closes");
    }
    if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
}

bool SettingsStore::integrityOk() {
    if (!database_) return true;
    const auto check = database_->firstText("PRAGMA integrity_check", "checking");
    if (check && check.value() == "ok") return true;
    log_->error("settings: integrity check of " + quoted(database_->file) + " failed: " +
                oneLine(check ? check.value() : check.error().message));
    return false;
}

// The value goes to memory even when the file write fails, so the game keeps running on it.
void SettingsStore::store(std::string_view key, Value value) {
    if (database_) {
        if (auto written = database_->write(key, value); !written)
            log_->error("settings: could not save key '" + std::string(key) + "' to " + quoted(database_->file) +
                        " (" + written.error().message + "); the value is kept until the game closes");
    }
    if (const auto found = values_.find(key); found != values_.end()) found->second = std::move(value);
    else values_.emplace(key, std::move(value));
}

}  // namespace quartet::engine
