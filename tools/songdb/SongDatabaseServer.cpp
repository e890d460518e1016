#include "tools/songdb/SongDatabaseServer.h"

#include <httplib.h>
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>

#include "engine/storage/Files.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/Gzip.h"
#include "tools/songdb/JsonTree.h"
#include "tools/songdb/MediaFolder.h"

namespace quartet::songdb {

namespace {

constexpr const char* JSON_TYPE = "application/json";  // exactly this, so the server compresses it
constexpr std::string_view JSON_SUFFIX = ".json";

// A strong validator from the content itself: FNV-1a over the bytes.
std::string entityTagOf(std::string_view body) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : body) hash = (hash ^ c) * 1099511628211ull;
    return fmt::format("\"{:016x}\"", hash);
}

bool matchesAny(const std::string& ifNoneMatch, const std::string& tag) {
    std::size_t start = 0;
    while (start < ifNoneMatch.size()) {
        const std::size_t end = std::min(ifNoneMatch.find(',', start), ifNoneMatch.size());
        std::string candidate = ifNoneMatch.substr(start, end - start);
        candidate.erase(0, candidate.find_first_not_of(' '));
        candidate.erase(candidate.find_last_not_of(' ') + 1);
        if (candidate.starts_with("W/")) candidate.erase(0, 2);
        if (candidate == tag || candidate == "*") return true;
        start = end + 1;
    }
    return false;
}

std::string trimmed(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// True when the Accept-Encoding header lists gzip (or *) with a weight above zero.
bool acceptsGzip(const std::string& acceptEncoding) {
    std::size_t start = 0;
    while (start < acceptEncoding.size()) {
        const std::size_t end = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
        const std::string entry = acceptEncoding.substr(start, end - start);
        const std::size_t parameters = std::min(entry.find(';'), entry.size());
        const std::string coding = trimmed(entry.substr(0, parameters));
        const std::size_t weight = entry.find("q=", parameters);
        const bool wanted = weight == std::string::npos || std::strtod(entry.c_str() + weight + 2, nullptr) > 0;
        if ((coding == "gzip" || coding == "*") && wanted) return true;
        start = end + 1;
    }
    return false;
}

// Tags the answer; true (and 304) when the client already holds what carries that tag.
bool notModified(const httplib::Request& request, httplib::Response& response, const std::string& tag) {
    response.set_header("ETag", tag);
    if (!request.has_header("If-None-Match") || !matchesAny(request.get_header_value("If-None-Match"), tag)) return false;
    response.status = 304;
    return true;
}

// Leaves the status unset on success, so the server answers a Range request with 206 and the range.
void answer(const httplib::Request& request, httplib::Response& response, const std::string& body, const std::string& tag,
            const std::string& contentType) {
    if (!notModified(request, response, tag)) response.set_content(body, contentType);
}

void answerError(httplib::Response& response, int status, std::string_view message) {
    response.status = status;
    response.set_content(fmt::format(R"({{"error" : "{}"}})", message), JSON_TYPE);
}

// "/EngGameData/0/SongName.json" to {"EngGameData", "0", "SongName"}; "/.json" to the root.
std::vector<std::string> keysOf(std::string_view path) {
    path.remove_suffix(JSON_SUFFIX.size());
    std::vector<std::string> keys;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (end > start) keys.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

}  // namespace

// Everything the handlers read; it never changes while the server runs, so threads share it freely.
class SongDatabaseServer::State {
public:
    State(ServerSecret secret_, engine::Log& log_, std::string document_, JsonTree tree_, std::filesystem::path folder)
        : secret(std::move(secret_)), log(log_), document(std::move(document_)), documentTag(entityTagOf(document)),
          gzippedDocument(Gzip::compress(document)), gzippedDocumentTag(entityTagOf(gzippedDocument.value_or(""))), tree(std::move(tree_)),
          media(folder / DatabaseFolder::MEDIA_FOLDER) {}

    ServerSecret secret;
    engine::Log& log;
    std::string document;
    std::string documentTag;
    std::optional<std::string> gzippedDocument;  // its own entity tag: another representation of the same document
    std::string gzippedDocumentTag;
    JsonTree tree;
    MediaFolder media;
    std::optional<std::string> settings;
    std::string settingsTag;

    // The whole document, as stored gzip bytes for a client that accepts them. Both go out as
    // providers of known length, which the server sends as they stand: a body given with
    // set_content would be compressed again for every request.
    void answerDocument(const httplib::Request& request, httplib::Response& response) const {
        response.set_header("Vary", "Accept-Encoding");
        const bool gzip = gzippedDocument && acceptsGzip(request.get_header_value("Accept-Encoding"));
        if (notModified(request, response, gzip ? gzippedDocumentTag : documentTag)) return;
        if (gzip) response.set_header("Content-Encoding", "gzip");
        const std::string& body = gzip ? *gzippedDocument : document;
        response.set_content_provider(body.size(), JSON_TYPE, [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body.data() + offset, length);
        });
    }
};

SongDatabaseServer::SongDatabaseServer(std::unique_ptr<State> state, std::unique_ptr<httplib::Server> server, std::string address)
    : state_(std::move(state)), server_(std::move(server)), address_(std::move(address)) {}

SongDatabaseServer::~SongDatabaseServer() = default;

engine::Result<std::unique_ptr<SongDatabaseServer>> SongDatabaseServer::open(const ServeOptions& options, ServerSecret secret,
                                                                           engine::Log& accessLog) {
    engine::Result<std::string> document = DatabaseFolder::readDocument(options.folder);
    if (!document) return document.error();
    engine::Result<JsonTree> tree = JsonTree::parse(*document);
    if (!tree) return engine::Error{fmt::format("{}: {}", DatabaseFolder::DOCUMENT_FILE, tree.error().message)};
    accessLog.addSecret(secret.value());
    auto state = std::make_unique<State>(std::move(secret), accessLog, std::move(*document), std::move(*tree), options.folder);
    if (const auto settings = engine::readTextFile(options.folder / DatabaseFolder::SETTINGS_FILE); settings) {
        state->settings = *settings;
        state->settingsTag = entityTagOf(*settings);
    }

    std::unique_ptr<httplib::Server> server;
    const bool tls = options.tlsCertificate.has_value();
    if (tls) {
        server = std::make_unique<httplib::SSLServer>(options.tlsCertificate->c_str(), options.tlsKey->c_str());
        if (!server->is_valid())
            return engine::Error{fmt::format("cannot use the certificate {} with the key {}", options.tlsCertificate->string(),
                                             options.tlsKey->string())};
    } else {
        server = std::make_unique<httplib::Server>();
    }
    server->set_tcp_nodelay(true);  // or each answer's last segment waits for the client's delayed acknowledgement
    const int port = options.port == 0 ? server->bind_to_any_port(options.bind)
                                       : (server->bind_to_port(options.bind, options.port) ? options.port : -1);
    if (port < 0) return engine::Error{fmt::format("cannot listen on {} port {}", options.bind, options.port)};
    const std::string address = fmt::format("{}://{}:{}", tls ? "https" : "http", options.bind, port);
    std::unique_ptr<SongDatabaseServer> opened(new SongDatabaseServer(std::move(state), std::move(server), address));
    opened->route();
    return opened;
}

std::string SongDatabaseServer::address() const { return address_; }

bool SongDatabaseServer::run() { return server_->listen_after_bind(); }

void SongDatabaseServer::stop() { server_->stop(); }

void SongDatabaseServer::route() {
    State& state = *state_;
    server_->Get(R"(/media/(.*))", [&state](const httplib::Request& request, httplib::Response& response) {
        const MediaLookup found = state.media.find(request.matches[1].str());
        if (found.outcome == MediaLookup::Outcome::Refused) return answerError(response, 403, "Refused: " + found.why);
        if (found.outcome == MediaLookup::Outcome::Missing) return answerError(response, 404, "Not found");
        const engine::Result<std::string> bytes = engine::readTextFile(found.file);
        if (!bytes) return answerError(response, 404, "Not found");
        answer(request, response, *bytes, entityTagOf(*bytes), MediaFolder::contentTypeOf(found.file));
    });
    server_->Get(R"(/settings/ServerData\.json)", [&state](const httplib::Request& request, httplib::Response& response) {
        if (!state.settings) return answerError(response, 404, "Not found");
        answer(request, response, *state.settings, state.settingsTag, JSON_TYPE);
    });
    server_->Get(".*", [&state](const httplib::Request& request, httplib::Response& response) {
        if (!state.secret.matches(request.get_param_value("auth"))) {
            response.status = 401;
            return response.set_content(PERMISSION_DENIED, JSON_TYPE);
        }
        if (!std::string_view(request.path).ends_with(JSON_SUFFIX))
            return answerError(response, 404, "Not found: a database path ends in .json");
        const std::vector<std::string> keys = keysOf(request.path);
        if (keys.empty()) return state.answerDocument(request, response);
        const std::string body = state.tree.subtree(keys).value_or("null");
        answer(request, response, body, entityTagOf(body), JSON_TYPE);
    });
    const auto notAllowed = [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Allow", "GET, HEAD");
        answerError(response, 405, "Method not allowed: this database is read-only");
    };
    server_->Post(".*", notAllowed).Put(".*", notAllowed).Patch(".*", notAllowed).Delete(".*", notAllowed).Options(".*", notAllowed);
    server_->set_logger([&state](const httplib::Request& request, const httplib::Response& response) {
        state.log.write(fmt::format("{} {} {} {}", request.remote_addr, request.method, request.path, response.status));
    });
}

}  // namespace quartet::songdb
