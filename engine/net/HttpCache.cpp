/*
 * Keeps answers as files, one per redacted address, and uses them to make requests conditional or
 * to stand in for failed ones. A fetch reads the held tag, asks the client, and reads the body
 * from disk only when the network gave none to use. It does not store what it downloads: the
 * caller passes the answer to keep, which writes a fresh body or marks a held one as just used.
 * The running total heldBytes_ is counted from the folder once, then adjusted by write, forget and
 * trim, so those must stay in step with the files.
 */
#include "engine/net/HttpCache.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/SecretRedactor.h"
#include "engine/storage/Files.h"

namespace quartet::engine {

namespace {

// An entry's file: this first line, the key, the entity tag, then the body's bytes.
constexpr std::string_view FORMAT_LINE = "quartet-http-cache 1";
// Marks the files that count and trim may add up or delete; others in the folder are left alone.
constexpr const char* ENTRY_EXTENSION = ".entry";

// FNV-1a: the same file name for a key on every run and every machine.
std::uint64_t stableHash(std::string_view text) {
    // std::hash would not do here, as it need not give the same value in another run.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed, and the
        // file name would differ between machines.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

bool isEntryFile(const std::filesystem::directory_entry& file) {
    return file.is_regular_file() && file.path().extension() == ENTRY_EXTENSION;
}

// The header's three lines, checked; none when the file is not an entry of this key.
std::optional<std::size_t> headerEnd(std::string_view file, std::string_view key, std::string* etag) {
    // Returns the offset of the body. The format line has 20 characters, so the key starts at 21;
    // a key of 30 ends at the newline at 51, a tag of 10 runs from 52 to the newline at 62, and
    // the body starts at 63. Newlines in the body do no harm, as only the first three are looked
    // for.
    std::size_t at = 0;
    std::string_view lines[3];
    for (std::string_view& line : lines) {
        const std::size_t end = file.find('\n', at);
        if (end == std::string_view::npos) return std::nullopt;
        line = file.substr(at, end - at);
        at = end + 1;
    }
    // The key is compared because two keys can share a hash and so a file; the one not stored
    // there counts as not held.
    if (lines[0] != FORMAT_LINE || lines[1] != key) return std::nullopt;
    if (etag) *etag = std::string(lines[2]);
    return at;
}

}  // namespace

HttpCache::HttpCache(HttpClient& client, Log& log, HttpCacheSettings settings)
    : client_(client), log_(log), settings_(std::move(settings)) {}

// Addresses that differ only in their "auth=" value share one entry.
std::string HttpCache::keyOf(std::string_view url) { return SecretRedactor().redact(url); }

Task<HttpCache::Answer> HttpCache::fetch(std::string url, HttpOptions options) {
    const std::string key = keyOf(url);
    const std::optional<std::string> tag = heldTag(key);
    // Replaces any tag the caller set: only a tag whose body is in the folder can be answered with
    // "not modified".
    options.ifNoneMatch = tag.value_or(std::string());
    Answer answer;
    Task<HttpResult> request = client_.get(url, options);
    answer.network = co_await request;
    // With a held tag, a 304 gives NotModified and a 503 gives Kept. Without one, a 404 skips this
    // block and returns with no body and origin None.
    if (answer.network.outcome == HttpOutcome::NotModified || (tag && !answer.network.ok())) {
        const Origin origin = answer.network.outcome == HttpOutcome::NotModified ? Origin::NotModified : Origin::Kept;
        if (std::optional<Entry> entry = read(key)) {
            answer.origin = origin;
            answer.body = std::move(entry->body);
            answer.etag = std::move(entry->etag);
            co_return answer;
        }
        if (origin == Origin::Kept) co_return answer;
        // Confirmed, but the entry has gone or is spoilt since its tag was read: ask for the whole body.
        forget(url);
        // With the tag still set, the server could answer "not modified" again and there would be
        // no body to serve.
        options.ifNoneMatch.clear();
        Task<HttpResult> again = client_.get(url, options);
        answer.network = co_await again;
    }
    if (answer.network.ok()) {
        answer.origin = Origin::Network;
        // The body is moved, so network.body is left empty; the tag is copied and stays in both
        // places.
        answer.body = std::move(answer.network.body);
        answer.etag = answer.network.etag;
    }
    co_return answer;
}

HttpCache::Answer HttpCache::heldInstead(const std::string& url, Answer fresh) const {
    Answer instead = held(url);
    // The network's own answer is carried over, so the caller can still see what came.
    instead.network = std::move(fresh.network);
    return instead;
}

HttpCache::Answer HttpCache::held(const std::string& url) const {
    Answer held;
    // The folder is checked first, because with an empty one fileOf would name a file in the
    // working directory.
    std::optional<Entry> entry = settings_.folder.empty() ? std::nullopt : read(keyOf(url));
    if (!entry) return held;
    held.origin = Origin::Kept;
    held.body = std::move(entry->body);
    held.etag = std::move(entry->etag);
    return held;
}

void HttpCache::keep(const std::string& url, const Answer& answer) {
    if (settings_.folder.empty()) return;
    const std::string key = keyOf(url);
    // A fresh body is written, a held one only has its time renewed, and an answer without a body
    // changes nothing.
    if (answer.origin == Origin::Network) write(key, answer);
    else if (answer.hasBody()) touch(key);
}

void HttpCache::forget(const std::string& url) {
    if (settings_.folder.empty()) return;
    const std::filesystem::path file = fileOf(keyOf(url));
    std::error_code error;
    // The size has to be read before the file is removed.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || !std::filesystem::remove(file, error)) return;
    // An uncounted total stays uncounted. The minimum stops the unsigned total from wrapping: 100
    // less a file of 150 gives 0.
    if (heldBytes_) *heldBytes_ -= std::min(*heldBytes_, size);
}

std::uintmax_t HttpCache::heldBytes() {
    if (settings_.folder.empty()) return 0;
    if (!heldBytes_) count();
    return *heldBytes_;
}

std::filesystem::path HttpCache::fileOf(const std::string& key) const {
    // Sixteen hexadecimal digits and the closing zero; a hash of 255 becomes "00000000000000ff".
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(stableHash(key)));
    return settings_.folder / (std::string(name) + ENTRY_EXTENSION);
}

// Only the header is read: the body is read once the server says it is still current.
std::optional<std::string> HttpCache::heldTag(const std::string& key) const {
    if (settings_.folder.empty()) return std::nullopt;
    std::ifstream in(fileOf(key), std::ios::binary);
    std::string header;
    for (int line = 0; line < 3 && in; ++line) {
        std::string text;
        // getline drops the newline, which headerEnd needs to find the end of each line.
        if (std::getline(in, text)) header += text + '\n';
    }
    std::string etag;
    if (!headerEnd(header, key, &etag)) return std::nullopt;
    // An entry kept without a tag gives an empty string, not nullopt, so fetch still falls back on
    // it when the network fails.
    return etag;
}

std::optional<HttpCache::Entry> HttpCache::read(const std::string& key) const {
    const std::filesystem::path file = fileOf(key);
    std::error_code missing;
    // An entry that is not there is the ordinary case and is not logged, unlike one that cannot be
    // used.
    if (!std::filesystem::exists(file, missing)) return std::nullopt;
    auto bytes = readFileBytes(file, settings_.maxBytes);
    if (!bytes) {
        log_.warning("the cache entry of " + key + " cannot be read: " + bytes.error().message);
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    Entry entry;
    const std::optional<std::size_t> start = headerEnd(text, key, &entry.etag);
    if (!start) {
        log_.warning("the cache entry of " + key + " is not an entry of that address");
        return std::nullopt;
    }
    entry.body.assign(bytes->begin() + static_cast<std::ptrdiff_t>(*start), bytes->end());
    return entry;
}

// The file's time is its last use, so the least recently used entries are the oldest files.
void HttpCache::touch(const std::string& key) const {
    std::error_code ignored;
    std::filesystem::last_write_time(fileOf(key), std::filesystem::file_time_type::clock::now(), ignored);
}

void HttpCache::write(const std::string& key, const Answer& answer) {
    std::error_code error;
    std::filesystem::create_directories(settings_.folder, error);
    if (error) {
        log_.warning("cannot make the cache folder " + settings_.folder.string() + ": " + error.message());
        return;
    }
    // Counted before the file is replaced; afterwards the new file would be in the total and then
    // be added again.
    if (!heldBytes_) count();
    const std::filesystem::path file = fileOf(key);
    // The replaced file's size comes off the total: 1000 held, 300 before and 500 now make 1200.
    const std::uintmax_t before = std::filesystem::exists(file, error) ? std::filesystem::file_size(file, error) : 0;
    std::string content = std::string(FORMAT_LINE) + '\n' + key + '\n' + answer.etag + '\n';
    content.append(answer.text());
    if (const auto written = replaceTextFile(file, content); !written) {
        log_.warning("cannot keep " + key + " in the cache: " + written.error().message);
        return;
    }
    *heldBytes_ = *heldBytes_ - std::min(*heldBytes_, before) + content.size();
    // The file system's own write time is coarser than the clock that marks later uses.
    touch(key);
    // Runs after the touch, so the entry just written is the newest and the last to go.
    trim();
}

// Needs heldBytes_ to be set, which write sees to.
void HttpCache::trim() {
    if (*heldBytes_ <= settings_.maxBytes) return;
    struct Held {
        std::filesystem::path file;
        std::filesystem::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Held> held;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(settings_.folder, error))
        if (isEntryFile(file)) held.push_back({file.path(), file.last_write_time(error), file.file_size(error)});
    std::sort(held.begin(), held.end(), [](const Held& a, const Held& b) { return a.used < b.used; });
    for (const Held& entry : held) {
        // With a limit of 1000 and 1200 held, removing the oldest files of 150 and 100 leaves 950,
        // and the loop stops there.
        if (*heldBytes_ <= settings_.maxBytes) break;
        // A file that cannot be removed stays in the total, and the next oldest is tried.
        if (std::filesystem::remove(entry.file, error)) *heldBytes_ -= std::min(*heldBytes_, entry.size);
    }
}

void HttpCache::count() {
    std::uintmax_t total = 0;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(settings_.folder, error))
        if (isEntryFile(file)) total += file.file_size(error);
    heldBytes_ = total;
}

}  // namespace quartet::engine
