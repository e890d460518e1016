#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// How a connection opens the file: to write it, or only to read a file that cannot be written.
// Reading a WAL file needs its shared-memory side file; where that cannot be made either (a
// read-only folder), only the main file is read, as a file nothing else changes.
enum class Access { Write, Read, ReadMainFileOnly };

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

// The words the window shows for why saving fails, from the system's error where SQLite passes one
// on, else from the folder's disk when one is given (SQLite keeps no error number for a side file it
// could not make).
std::string reasonOf(int code, int systemError, const fs::path& folder) {
    struct statvfs disk {};
    const bool measured = !folder.empty() && statvfs(folder.c_str(), &disk) == 0;
    if (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG || code == SQLITE_FULL) return "the disk is full";
    if (systemError == EROFS || systemError == EACCES || systemError == EPERM || code == SQLITE_READONLY || code == SQLITE_PERM ||
        (measured && ((disk.f_flag & ST_RDONLY) || access(folder.c_str(), W_OK) != 0)))
        return "the data folder is read-only";
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return "another program holds the settings file";
    if (measured && disk.f_bavail == 0) return "the disk is full";
    return "the settings file cannot be written";
}

// SQLite reads a URI's path with percent escapes, so the characters that end or escape a path are escaped.
std::string uriPath(const fs::path& file) {
    std::string uri = "file:";
    for (char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') uri += c == '%' ? "%25" : c == '?' ? "%3f" : "%23";
        else uri += c;
    }
    return uri;
}

constexpr const char* IN_MEMORY = "; settings are kept in memory and saved when the file can be written";

std::string changes(std::size_t count) { return count == 1 ? "1 change" : std::to_string(count) + " changes"; }

}  // namespace

struct SettingsStore::Trouble {
    std::string message;  // what failed, in SQLite's or the system's words
    std::string reason;   // the short words the window shows
    bool damage = false;  // SQLite found the file itself broken, not the disk or folder
};

struct SettingsStore::Database {
    struct Close {
        void operator()(sqlite3* connection) const { sqlite3_close(connection); }
    };
    struct Finalize {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

    explicit Database(fs::path path) : file(std::move(path)) {}

    fs::path file;
    int lastCode = SQLITE_OK;  // the primary result code of the last failure
    int lastSystemError = 0;   // the system's errno behind it, when SQLite kept one
    // Declared before the statements so that they are finalized before the connection closes.
    std::unique_ptr<sqlite3, Close> handle;
    Statement upsert;
    Statement remove;

    // Opens the file as access says, checks it and reads every value into values; the reason on failure.
    Result<void> open(Access access, Values& values, Log& log);

    Error failure(const std::string& step) {
        lastCode = sqlite3_errcode(handle.get()) & 0xff;
        lastSystemError = sqlite3_system_errno(handle.get());
        return Error{step + ": " + sqlite3_errmsg(handle.get())};
    }

    Trouble trouble(const Error& error) const {
        return {error.message, reasonOf(lastCode, lastSystemError, file.parent_path()), lastCode == SQLITE_NOTADB || lastCode == SQLITE_CORRUPT};
    }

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

    // Runs a bound statement; on its own it is a transaction, committed and synced before step returns.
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

    Result<void> change(std::string_view key, const std::optional<Value>& value) { return value ? write(key, *value) : erase(key); }

    // Writes every change, a single one as its own transaction, several as one.
    Result<void> writeAll(const Changes& changes) {
        if (changes.size() == 1) return change(changes.begin()->first, changes.begin()->second);
        if (auto begun = exec("BEGIN IMMEDIATE", "starting to write"); !begun) return begun;
        for (const auto& [key, value] : changes) {
            if (auto changed = change(key, value); !changed) {
                if (!sqlite3_get_autocommit(handle.get())) sqlite3_exec(handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
                return changed;
            }
        }
        if (auto committed = exec("COMMIT", "writing"); !committed) {
            // A failed commit may leave the transaction open, and the retry would then run inside it.
            if (!sqlite3_get_autocommit(handle.get())) sqlite3_exec(handle.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return committed;
        }
        return {};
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

    Result<void> connect(Access access) {
        // NOMUTEX: the store belongs to the main thread, so SQLite's own locking would only cost time.
        int flags = SQLITE_OPEN_NOMUTEX;
        std::string name = file.string();
        if (access == Access::Write) flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        else flags |= SQLITE_OPEN_READONLY;
        if (access == Access::ReadMainFileOnly) {
            flags |= SQLITE_OPEN_URI;
            name = uriPath(file) + "?immutable=1";
        }
        sqlite3* raw = nullptr;
        const int opened = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        handle.reset(raw);
        if (opened != SQLITE_OK) return failure("opening");
        // Another process (a second copy of the game, a tool) may hold the lock for a moment; waiting for
        // it beats setting a healthy file aside or dropping a write.
        sqlite3_busy_timeout(raw, LOCK_WAIT_MS);
        // Until the file has passed its checks, closing must neither checkpoint nor delete its log, so a
        // broken database is set aside whole.
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
        return {};
    }

    Result<void> prepareWriting() {
        const auto mode = firstText("PRAGMA journal_mode = WAL", "reading the file");
        if (!mode) return mode.error();
        if (mode.value() != "wal") return Error{"switching to WAL: the journal mode stayed '" + mode.value() + "'"};
        // FULL syncs the log at every commit, so a returned setter survives a power cut, not only a crash.
        if (auto synced = exec("PRAGMA synchronous = FULL", "setting synchronous writes"); !synced) return synced.error();
        return {};
    }

    Result<void> check() {
        const auto checked = firstText("PRAGMA quick_check", "checking");
        if (!checked) return checked.error();
        if (checked.value() == "ok") return {};
        lastCode = SQLITE_CORRUPT;
        return Error{"check failed: " + oneLine(checked.value())};
    }

    Result<void> prepareStatements() {
        if (auto created = exec(CREATE_TABLE, "creating the table"); !created) return created.error();
        auto prepared = prepare(UPSERT, "preparing writes", SQLITE_PREPARE_PERSISTENT);
        if (!prepared) return prepared.error();
        upsert = std::move(prepared).value();
        prepared = prepare(REMOVE, "preparing deletes", SQLITE_PREPARE_PERSISTENT);
        if (!prepared) return prepared.error();
        remove = std::move(prepared).value();
        return {};
    }

    // A file that was never written (or is empty) has no table yet, and holds no values.
    Result<bool> hasTable() {
        const auto found = firstText("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'settings'", "reading");
        if (!found) return found.error();
        return !found.value().empty();
    }
};

Result<void> SettingsStore::Database::open(Access access, Values& values, Log& log) {
    if (auto connected = connect(access); !connected) return connected;
    const bool writing = access == Access::Write;
    if (writing) {
        if (auto prepared = prepareWriting(); !prepared) return prepared;
    }
    if (auto checked = check(); !checked) return checked;
    if (writing) {
        if (auto prepared = prepareStatements(); !prepared) return prepared;
    } else {
        const auto table = hasTable();
        if (!table) return table.error();
        if (!table.value()) return {};
    }
    Values loaded;
    if (auto read = load(loaded, log); !read) return read;
    values = std::move(loaded);
    if (writing) sqlite3_db_config(handle.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    return {};
}

SettingsStore::SettingsStore(Log& log) : log_(&log) {}
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;

SettingsStore::~SettingsStore() {
    if (unsaved_.empty() || save()) return;
    log_->error("settings: " + changes(unsaved_.size()) + " could not be saved to " + quoted(*file_) + " (" + problem_.value_or("") +
                ") and are lost");
}

SettingsStore SettingsStore::inMemory(Log& log) { return SettingsStore(log); }

SettingsStore SettingsStore::open(const fs::path& file, Log& log) {
    SettingsStore store(log);
    store.file_ = file;
    store.openFile(file);
    return store;
}

// Creates the folder when missing; a trouble when it cannot be.
std::optional<SettingsStore::Trouble> SettingsStore::makeFolder(const fs::path& file) {
    std::error_code failed;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), failed);
    if (!failed) return std::nullopt;
    return Trouble{"cannot create the folder " + quoted(file.parent_path()) + ": " + failed.message(), reasonOf(SQLITE_OK, failed.value(), fs::path())};
}

void SettingsStore::openFile(const fs::path& file) {
    if (auto folder = makeFolder(file)) {
        report(*folder, "settings: " + folder->message + IN_MEMORY);
        return;
    }
    auto database = std::make_unique<Database>(file);
    const auto opened = database->open(Access::Write, values_, *log_);
    if (opened) {
        database_ = std::move(database);
        return;
    }
    const Trouble writing = database->trouble(opened.error());
    database.reset();  // closed before another connection looks at the file
    const std::optional<Trouble> reading = readOnly(file, writing);
    if (!reading) return;
    if (!reading->damage || !present(file)) {
        report(writing, "settings: cannot open " + quoted(file) + " (" + writing.message + ")" + IN_MEMORY);
        return;
    }
    startFresh(file, *reading);
}

// Reads a file that cannot be written; nothing when that worked, else why reading failed too.
std::optional<SettingsStore::Trouble> SettingsStore::readOnly(const fs::path& file, const Trouble& writing) {
    Trouble reading;
    for (Access access : {Access::Read, Access::ReadMainFileOnly}) {
        Database database(file);
        if (const auto read = database.open(access, values_, *log_)) {
            report(writing, "settings: cannot write " + quoted(file) + " (" + writing.message + "); read " +
                                std::to_string(values_.size()) + " values from it, changes are kept in memory and saved when it can be written");
            return std::nullopt;
        } else {
            const Trouble failed = database.trouble(read.error());
            reading = {failed.message, failed.reason, reading.damage || failed.damage};
        }
    }
    return reading;
}

// Sets a damaged file aside and starts a fresh one in its place.
void SettingsStore::startFresh(const fs::path& file, const Trouble& damage) {
    const auto aside = setAside(file);
    if (!aside) {
        report(Trouble{aside.error().message, "the settings file cannot be replaced"},
               "settings: cannot open " + quoted(file) + " (" + damage.message + ") nor set it aside (" + aside.error().message + ")" +
                   IN_MEMORY);
        return;
    }
    log_->warning("settings: database " + quoted(file) + " is broken (" + damage.message + "); set aside as " + quoted(aside.value()) +
                  ", starting with fresh settings");
    auto database = std::make_unique<Database>(file);
    if (const auto opened = database->open(Access::Write, values_, *log_); !opened) {
        report(database->trouble(opened.error()), "settings: cannot create " + quoted(file) + " (" + opened.error().message + ")" + IN_MEMORY);
        return;
    }
    database_ = std::move(database);
}

// Opens the file for writing again after it could not be; memory keeps its newer values.
bool SettingsStore::reopen() {
    if (auto folder = makeFolder(*file_)) {
        report(*folder, "settings: " + folder->message + IN_MEMORY);
        return false;
    }
    auto database = std::make_unique<Database>(*file_);
    Values ignored;
    if (const auto opened = database->open(Access::Write, ignored, *log_); !opened) {
        report(database->trouble(opened.error()), "settings: cannot open " + quoted(*file_) + " (" + opened.error().message + ")" + IN_MEMORY);
        return false;
    }
    database_ = std::move(database);
    return true;
}

// Says a trouble once, when it starts or its reason changes, and tells the listener.
void SettingsStore::report(const Trouble& trouble, const std::string& line) {
    if (problem_ != trouble.reason) log_->error(line);
    setProblem(trouble.reason);
}

void SettingsStore::setProblem(std::optional<std::string> problem) {
    if (problem_ == problem) return;
    problem_ = std::move(problem);
    if (problemListener_) problemListener_(problem_);
}

void SettingsStore::onSaveProblem(std::function<void(const std::optional<std::string>&)> listener) {
    problemListener_ = std::move(listener);
    if (problemListener_) problemListener_(problem_);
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

void SettingsStore::deleteKey(std::string_view key) { store(key, std::nullopt); }

bool SettingsStore::integrityOk() {
    if (!database_) return true;
    const auto check = database_->firstText("PRAGMA integrity_check", "checking");
    if (check && check.value() == "ok") return true;
    log_->error("settings: integrity check of " + quoted(database_->file) + " failed: " +
                oneLine(check ? check.value() : check.error().message));
    return false;
}

// Memory takes the change at once, so the game keeps running on it whatever the file does.
void SettingsStore::store(std::string_view key, std::optional<Value> value) {
    if (file_) unsaved_.insert_or_assign(std::string(key), value);
    if (!value) {
        if (const auto found = values_.find(key); found != values_.end()) values_.erase(found);
    } else if (const auto found = values_.find(key); found != values_.end()) {
        found->second = std::move(*value);
    } else {
        values_.emplace(key, std::move(*value));
    }
    if (openBatches_ > 0) changedInBatch_ = true;
    else save();
}

bool SettingsStore::save() {
    if (unsaved_.empty()) return true;
    if (openBatches_ > 0) return false;
    if (!database_ && !reopen()) return false;
    if (const auto written = database_->writeAll(unsaved_); !written) {
        const std::string what = unsaved_.size() == 1 ? "key '" + unsaved_.begin()->first + "'" : changes(unsaved_.size());
        report(database_->trouble(written.error()), "settings: could not save " + what + " to " + quoted(*file_) + " (" +
                                                        written.error().message + "); kept in memory and saved when the file can be written");
        return false;
    }
    if (problem_) log_->write("settings: " + changes(unsaved_.size()) + " kept in memory saved to " + quoted(*file_) + " at last");
    unsaved_.clear();
    setProblem(std::nullopt);
    if (savedListener_) savedListener_();
    return true;
}

SettingsStore::Batch::Batch(SettingsStore& store) : store_(&store) { ++store_->openBatches_; }

SettingsStore::Batch::~Batch() {
    if (--store_->openBatches_ > 0 || !store_->changedInBatch_) return;
    store_->changedInBatch_ = false;
    store_->save();
}

}  // namespace quartet::engine
