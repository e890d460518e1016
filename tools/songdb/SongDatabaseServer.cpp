#include "tools/songdb/SongDatabaseServer.h"

#include <httplib.h>
#include <fmt/format.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/storage/Files.h"
#include "tools/songdb/ByteRanges.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/Gzip.h"
#include "tools/songdb/HttpNegotiation.h"
#include "tools/songdb/JsonTree.h"
#include "tools/songdb/MediaFolder.h"

namespace quartet::songdb {

namespace {

constexpr const char* JSON_TYPE = "application/json";  // exactly this, so the server compresses it
constexpr std::string_view JSON_SUFFIX = ".json";
// What a page on another origin may do and read: requests beyond these fail in the browser.
constexpr const char* ALLOWED_METHODS = "GET, HEAD";
constexpr const char* ALLOWED_REQUEST_HEADERS = "If-None-Match, Range";  // conditional and partial fetches
constexpr const char* EXPOSED_HEADERS = "ETag, Content-Range";           // beyond the headers every page may read
constexpr const char* PREFLIGHT_SECONDS = "3600";                        // how long a browser may keep a preflight's answer

// The CORS headers of an answer to a page of the request's origin (none when that page may not read it).
void allowCrossOrigin(const OriginPolicy& policy, const httplib::Request& request, httplib::Response& response) {
    if (policy.variesByOrigin()) response.set_header("Vary", "Origin");
    const std::optional<std::string> allowed = policy.allowFor(request.get_header_value("Origin"));
    if (!allowed) return;
    response.set_header("Access-Control-Allow-Origin", *allowed);
    response.set_header("Access-Control-Expose-Headers", EXPOSED_HEADERS);
}

// A browser asks before a request a page may not send unasked (one with If-None-Match, for instance).
void answerPreflight(httplib::Response& response) {
    response.status = 204;
    response.set_header("Allow", "GET, HEAD, OPTIONS");
    response.set_header("Access-Control-Allow-Methods", ALLOWED_METHODS);
    response.set_header("Access-Control-Allow-Headers", ALLOWED_REQUEST_HEADERS);
    response.set_header("Access-Control-Max-Age", PREFLIGHT_SECONDS);
}

// The message goes into the JSON text unescaped, so it must hold no double quote or backslash. The
// messages passed here, including the reasons from MediaFolder, keep to that.
void answerError(httplib::Response& response, int status, std::string_view message) {
    response.status = status;
    response.set_content(fmt::format(R"({{"error" : "{}"}})", message), JSON_TYPE);
}

// Small JSON answers go through set_content, which compresses them for a client that accepts gzip.
void answer(const httplib::Request& request, httplib::Response& response, const std::string& body, const std::string& tag,
            const std::string& contentType) {
    if (!notModified(request, response, tag)) response.set_content(body, contentType);
}

// Sends bytes that the owner keeps alive as they stand: a provider of known length is never
// compressed again.
void sendBytes(httplib::Response& response, std::shared_ptr<const void> owner, std::string_view bytes, const std::string& contentType) {
    response.set_content_provider(bytes.size(), contentType,
                                  [owner = std::move(owner), bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      return sink.write(bytes.data() + offset, length);
                                  });
}

const std::string& multipartBoundary() {
    static const std::string boundary = [] {
        std::random_device random;
        return fmt::format("quartet-{:08x}{:08x}", random(), random());
    }();
    return boundary;
}

std::string contentRangeOf(const ByteRange& part, std::size_t length) {
    return fmt::format("bytes {}-{}/{}", part.first, part.last, length);
}

// The parts one after another, each with its own type and range, as multipart/byteranges has them.
std::string multipartOf(const std::vector<ByteRange>& parts, std::string_view bytes, const std::string& contentType) {
    std::string body;
    for (const ByteRange& part : parts)
        body += fmt::format("\r\n--{}\r\nContent-Type: {}\r\nContent-Range: {}\r\n\r\n", multipartBoundary(), contentType,
                            contentRangeOf(part, bytes.size())) +
                std::string(bytes.substr(part.first, part.size()));
    return body + "\r\n--" + multipartBoundary() + "--\r\n";
}

// A Range header counts only while If-Range, when given, names the current tag.
RangeAnswer rangesAsked(const httplib::Request& request, std::size_t length, const std::string& tag) {
    if (!request.has_header("Range")) return {};
    if (request.has_header("If-Range") && request.get_header_value("If-Range") != tag) return {};
    return ByteRanges::of(request.get_header_value("Range"), length);
}

// An entity whose tag the client does not hold: the whole, the ranges asked (merged and bounded), or 416.
void answerEntity(const httplib::Request& request, httplib::Response& response, std::shared_ptr<const void> owner, std::string_view bytes,
                  const std::string& tag, const std::string& contentType) {
    response.set_header("Accept-Ranges", "bytes");
    const RangeAnswer ranges = rangesAsked(request, bytes.size(), tag);
    switch (ranges.kind) {
        case RangeAnswer::Kind::Whole: return sendBytes(response, std::move(owner), bytes, contentType);
        case RangeAnswer::Kind::Unsatisfiable:
            response.status = 416;
            response.set_header("Content-Range", fmt::format("bytes */{}", bytes.size()));
            return answerError(response, 416, "Range not satisfiable");
        case RangeAnswer::Kind::Parts: break;
    }
    response.status = 206;
    if (ranges.parts.size() == 1) {
        const ByteRange& part = ranges.parts.front();
        response.set_header("Content-Range", contentRangeOf(part, bytes.size()));
        return sendBytes(response, std::move(owner), bytes.substr(part.first, part.size()), contentType);
    }
    auto body = std::make_shared<const std::string>(multipartOf(ranges.parts, bytes, contentType));
    sendBytes(response, body, *body, "multipart/byteranges; boundary=" + multipartBoundary());
}

// A media file's tag from its size and time of change, so a conditional request reads nothing.
std::string entityTagOfFile(const struct stat& file) {
    return fmt::format("\"{:x}-{:x}-{:x}\"", file.st_mtim.tv_sec, file.st_mtim.tv_nsec, file.st_size);
}

// "/EngGameData/0/SongName.json" to {"EngGameData", "0", "SongName"}; "/.json" to the root.
std::vector<std::string> keysOf(std::string_view path) {
    // The caller must have checked that the path ends in the suffix; removing more characters than
    // the view holds is undefined.
    path.remove_suffix(JSON_SUFFIX.size());
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        // Empty segments are skipped, which drops the leading slash and makes "/.json" yield no
        // keys at all.
        if (end > start) keys.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

}  // namespace

// One reading of the folder; never changed once made, so threads share it freely, and a reload
// makes a new one.
class SongDatabaseServer::State {
public:
    State(std::string document_, JsonTree tree_, const std::filesystem::path& folder)
        : document(std::move(document_)), documentTag(entityTagOf(document)), gzippedDocument(Gzip::compress(document)),
          gzippedDocumentTag(entityTagOf(gzippedDocument.value_or(""))), tree(std::move(tree_)),
          media(folder / DatabaseFolder::MEDIA_FOLDER) {}

    std::string document;
    std::string documentTag;
    std::optional<std::string> gzippedDocument;  // its own entity tag: another representation of the same document
    std::string gzippedDocumentTag;
    JsonTree tree;
    MediaFolder media;
    // Filled in by open() before the handlers exist; when unset, the settings address answers 404.
    std::optional<std::string> settings;
    std::string settingsTag;

    /// The folder's document, its tree and its settings.
    static engine::Result<std::shared_ptr<const State>> read(const std::filesystem::path& folder) {
        engine::Result<std::string> document = DatabaseFolder::readDocument(folder);
        if (!document) return document.error();
        engine::Result<JsonTree> tree = JsonTree::parse(*document);
        if (!tree) return engine::Error{fmt::format("{}: {}", DatabaseFolder::DOCUMENT_FILE, tree.error().message)};
        auto state = std::make_shared<State>(std::move(*document), std::move(*tree), folder);
        if (const auto settings = engine::readTextFile(folder / DatabaseFolder::SETTINGS_FILE); settings) {
            state->settings = *settings;
            state->settingsTag = entityTagOf(*settings);
        }
        return std::shared_ptr<const State>(std::move(state));
    }

    // The whole document, as stored gzip bytes for a client that accepts them.
    static void answerDocument(const std::shared_ptr<const State>& state, const httplib::Request& request, httplib::Response& response) {
        response.set_header("Vary", "Accept-Encoding");
        const bool gzip = state->gzippedDocument && acceptsGzip(request.get_header_value("Accept-Encoding"));
        const std::string& tag = gzip ? state->gzippedDocumentTag : state->documentTag;
        if (notModified(request, response, tag)) return;
        if (gzip) response.set_header("Content-Encoding", "gzip");
        answerEntity(request, response, state, gzip ? *state->gzippedDocument : state->document, tag, JSON_TYPE);
    }

    void answerMedia(const httplib::Request& request, httplib::Response& response) const {
        const MediaLookup found = media.find(request.matches[1].str());
        if (found.outcome == MediaLookup::Outcome::Refused) return answerError(response, 403, "Refused: " + found.why);
        struct stat file {};
        if (found.outcome == MediaLookup::Outcome::Missing || ::stat(found.file.c_str(), &file) != 0)
            return answerError(response, 404, "Not found");
        const std::string tag = entityTagOfFile(file);
        if (notModified(request, response, tag)) return;
        engine::Result<std::string> bytes = engine::readTextFile(found.file);
        if (!bytes) return answerError(response, 404, "Not found");
        auto owned = std::make_shared<const std::string>(std::move(*bytes));
        answerEntity(request, response, owned, *owned, tag, MediaFolder::contentTypeOf(found.file));
    }
};

namespace {

// What the folder's document is now, to tell a change: a rename or rewrite changes the inode or the time.
struct DocumentStamp {
    ino_t inode = 0;
    std::int64_t seconds = 0, nanoseconds = 0, size = 0;
    friend bool operator==(const DocumentStamp&, const DocumentStamp&) = default;
};

DocumentStamp stampOf(const std::filesystem::path& folder) {
    struct stat file {};
    if (::stat((folder / DatabaseFolder::DOCUMENT_FILE).c_str(), &file) != 0) return {};
    return {file.st_ino, file.st_mtim.tv_sec, file.st_mtim.tv_nsec, file.st_size};
}

}  // namespace

SongDatabaseServer::SongDatabaseServer(ServeOptions options, ServerSecret secret, OriginPolicy origins, engine::Log& log,
                                       std::shared_ptr<const State> state, std::unique_ptr<GuardedServer> server, std::string address)
    : options_(std::move(options)), secret_(std::move(secret)), origins_(std::move(origins)), log_(log), state_(std::move(state)),
      server_(std::move(server)), address_(std::move(address)) {}

// Defined here, where State and httplib::Server are complete. server_ is declared after state_ and
// is therefore destroyed first, while the state its handlers refer to still exists.
SongDatabaseServer::~SongDatabaseServer() = default;

engine::Result<std::unique_ptr<SongDatabaseServer>> SongDatabaseServer::open(const ServeOptions& options, ServerSecret secret,
                                                                           engine::Log& accessLog) {
    engine::Result<std::shared_ptr<const State>> state = State::read(options.folder);
    if (!state) return state.error();
    engine::Result<OriginPolicy> origins = OriginPolicy::parse(options.allowedOrigins);
    if (!origins) return engine::Error{"--allow-origin: " + origins.error().message};
    accessLog.addSecret(secret.value());

    auto server = std::make_unique<GuardedServer>(options.limits, [&accessLog](const std::string& address, int status) {
        accessLog.write(fmt::format("{} - - {}", address, status));
    });
    if (options.tlsCertificate)
        if (auto usable = server->useTls(*options.tlsCertificate, *options.tlsKey); !usable) return usable.error();
    server->set_tcp_nodelay(true);  // or each answer's last segment waits for the client's delayed acknowledgement
    const int port = options.port == 0 ? server->bind_to_any_port(options.bind)
                                       : (server->bind_to_port(options.bind, options.port) ? options.port : -1);
    if (port < 0) return engine::Error{fmt::format("cannot listen on {} port {}", options.bind, options.port)};
    server->widenBacklog();
    const std::string address = fmt::format("{}://{}:{}", server->tls() ? "https" : "http", options.bind, port);
    std::unique_ptr<SongDatabaseServer> opened(
        new SongDatabaseServer(options, std::move(secret), std::move(*origins), accessLog, std::move(*state), std::move(server), address));
    opened->route();
    return opened;
}

std::string SongDatabaseServer::address() const { return address_; }

bool SongDatabaseServer::run() {
    {
        std::lock_guard lock(watchMutex_);
        stopped_ = false;
    }
    std::jthread watcher([this] { watchFolder(); });
    const bool listened = server_->listen_after_bind();
    {
        std::lock_guard lock(watchMutex_);
        stopped_ = true;
    }
    watchWake_.notify_all();
    return listened;
}

void SongDatabaseServer::stop() { server_->stopAll(); }

std::shared_ptr<const SongDatabaseServer::State> SongDatabaseServer::current() const {
    std::lock_guard lock(stateMutex_);
    return state_;
}

engine::Result<void> SongDatabaseServer::reload() {
    engine::Result<std::shared_ptr<const State>> state = State::read(options_.folder);
    if (!state) {
        log_.warning("kept serving what was read before: " + state.error().message);
        return state.error();
    }
    {
        std::lock_guard lock(stateMutex_);
        state_ = std::move(*state);
    }
    log_.write("reread " + options_.folder.string());
    return {};
}

// Looks at the document every interval while serving and reads the folder again when it changed
// (build and replaceTextFile put a new document in place whole, by a rename); one that does not
// read is said once, and the one before is served until the next change.
void SongDatabaseServer::watchFolder() {
    DocumentStamp seen = stampOf(options_.folder);
    std::unique_lock lock(watchMutex_);
    while (!watchWake_.wait_for(lock, options_.rereadInterval, [this] { return stopped_; })) {
        const DocumentStamp now = stampOf(options_.folder);
        if (now == seen) continue;
        lock.unlock();
        (void)reload();
        lock.lock();
        seen = now;
    }
}

void SongDatabaseServer::route() {
    server_->Get(R"(/media/(.*))",
                 [this](const httplib::Request& request, httplib::Response& response) { current()->answerMedia(request, response); });
    server_->Get(R"(/settings/ServerData\.json)", [this](const httplib::Request& request, httplib::Response& response) {
        const std::shared_ptr<const State> state = current();
        if (!state->settings) return answerError(response, 404, "Not found");
        answer(request, response, *state->settings, state->settingsTag, JSON_TYPE);
    });
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        if (!secret_.matches(request.get_param_value("auth"))) {
            response.status = 401;
            return response.set_content(PERMISSION_DENIED, JSON_TYPE);
        }
        if (!std::string_view(request.path).ends_with(JSON_SUFFIX))
            return answerError(response, 404, "Not found: a database path ends in .json");
        const std::shared_ptr<const State> state = current();
        const std::vector<std::string> keys = keysOf(request.path);
        if (keys.empty()) return State::answerDocument(state, request, response);
        const std::string body = state->tree.subtree(keys).value_or("null");
        answer(request, response, body, entityTagOf(body), JSON_TYPE);
    });
    const auto notAllowed = [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Allow", "GET, HEAD, OPTIONS");
        answerError(response, 405, "Method not allowed: this database is read-only");
    };
    server_->Post(".*", notAllowed).Put(".*", notAllowed).Patch(".*", notAllowed).Delete(".*", notAllowed);
    server_->Options(".*", [](const httplib::Request&, httplib::Response& response) { answerPreflight(response); });
    server_->set_post_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) { allowCrossOrigin(origins_, request, response); });
    server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        log_.write(fmt::format("{} {} {} {}", request.remote_addr, request.method, request.path, response.status));
    });
}

}  // namespace quartet::songdb
