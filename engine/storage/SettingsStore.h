#pragma once
// The engine's key-value settings store: 32-bit integers and strings by key, one value per key.
// Every change is its own durable SQLite transaction, committed before the setter returns; reads
// come from memory. The changes made while a Batch lives (one player action: a price and what it
// bought, a list's count and every name) are one transaction instead, committed when the outermost
// batch ends: after a crash the file holds all of them or none. Only a file SQLite finds damaged
// (not a database, corrupt, failing its quick check) is set aside (renamed, never deleted) for a
// fresh store. Trouble (a full disk, a read-only file or folder, a lock, an I/O error) keeps the
// file: the store reads what it can, keeps changes it cannot write in memory and writes them all in
// one transaction at the next change or at closing. Main thread only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace quartet::engine {

class Log;

class SettingsStore {
public:
    /// Opens (or creates) the store in file, creating its folder; falls back as the rules above say.
    static SettingsStore open(const std::filesystem::path& file, Log& log);
    /// A store without a file, for tests and tools: same behaviour, nothing survives the object.
    static SettingsStore inMemory(Log& log);

    /// Takes over the other store's file and values.
    SettingsStore(SettingsStore&&) noexcept;
    /// Takes over the other store's file and values.
    SettingsStore& operator=(SettingsStore&&) noexcept;
    /// Tries once more to write unsaved changes, then closes the file; what still fails is logged as lost.
    ~SettingsStore();

    /// True when the key holds a value of either type.
    bool hasKey(std::string_view key) const;
    /// The key's integer, or fallback when it is absent or holds a string.
    int getInt(std::string_view key, int fallback = 0) const;
    /// The key's string, or fallback when it is absent or holds an integer.
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    /// Stores an integer, replacing whatever the key held.
    void setInt(std::string_view key, int value);
    /// Stores a string, replacing whatever the key held.
    void setString(std::string_view key, std::string_view value);
    /// Removes the key; an absent key is not an error.
    void deleteKey(std::string_view key);
    /// Runs SQLite's full integrity check on the file; a store without a file has nothing to fail.
    bool integrityOk();
    /// Tries now to write the changes kept in memory (not while a batch is open: its changes go
    /// together); true when the file holds every change.
    bool save();
    /// Changes kept in memory that the file does not hold yet.
    std::size_t unsavedChanges() const { return unsaved_.size(); }
    /// Why changes cannot be written now ("the disk is full"); nothing while writing works.
    const std::optional<std::string>& saveProblem() const { return problem_; }
    /// Called with the save problem at once and whenever it starts, changes or ends (nothing).
    void onSaveProblem(std::function<void(const std::optional<std::string>&)> listener);
    /// Called after every write that reached the file, so a copy of it elsewhere (the browser's
    /// lasting storage) can follow.
    void onSaved(std::function<void()> listener) { savedListener_ = std::move(listener); }

    /// While it lives, the store's changes wait and are then committed together, as one durable
    /// transaction, when the outermost batch ends; a batch inside another joins it. Reads see each
    /// change at once. It spans one step of the game, never a routine's wait (every other change
    /// would wait with it); the store must outlive it and stay where it is meanwhile.
    class Batch {
    public:
        /// Starts gathering the store's changes.
        [[nodiscard]] explicit Batch(SettingsStore& store);
        /// Commits the gathered changes, unless an outer batch is still open.
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore* store_;
    };

private:
    using Value = std::variant<int, std::string>;

    // Lets a string_view find a std::string key without building one, so reads do not allocate.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    struct Database;  // the SQLite connection and its statements, kept out of this header

    using Changes = std::map<std::string, std::optional<Value>, std::less<>>;  // nothing: the key was deleted
    struct Trouble;                                                            // why the file could not be written, in words and in kind

    explicit SettingsStore(Log& log);
    static std::optional<Trouble> makeFolder(const std::filesystem::path& file);
    void openFile(const std::filesystem::path& file);
    std::optional<Trouble> readOnly(const std::filesystem::path& file, const Trouble& writing);
    void startFresh(const std::filesystem::path& file, const Trouble& damage);
    bool reopen();
    void report(const Trouble& trouble, const std::string& line);
    void setProblem(std::optional<std::string> problem);
    void store(std::string_view key, std::optional<Value> value);

    Log* log_;
    std::optional<std::filesystem::path> file_;  // none for a store in memory
    std::unique_ptr<Database> database_;         // none while the file cannot be written
    Values values_;
    Changes unsaved_;              // changes the file does not hold yet
    int openBatches_ = 0;          // batches alive now; changes wait for the last to end
    bool changedInBatch_ = false;  // a change waits for the open batches to end
    std::optional<std::string> problem_;
    std::function<void(const std::optional<std::string>&)> problemListener_;
    std::function<void()> savedListener_;
};

}  // namespace quartet::engine
