#pragma once
// The engine's key-value settings store: 32-bit integers and strings by key, one value per key.
// Every change is its own durable SQLite transaction, committed before the setter returns; reads
// come from memory. A file that cannot be opened or fails its check is set aside (renamed, never
// deleted) and a fresh store is used, so the game always starts. Main thread only.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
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
    /// Closes the file; every change is already committed.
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

private:
    using Value = std::variant<int, std::string>;

    // Lets a string_view find a std::string key without building one, so reads do not allocate.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    using Values = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
    struct Database;  // the SQLite connection and its statements, kept out of this header

    explicit SettingsStore(Log& log);
    void store(std::string_view key, Value value);

    Log* log_;
    std::unique_ptr<Database> database_;
    Values values_;
};

}  // namespace quartet::engine
