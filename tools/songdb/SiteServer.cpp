/*
 * Serves a folder of built web files over HTTP, read-only. open checks the folder, binds the port
 * and registers the handlers; run then blocks while answering, until stop. A GET is resolved
 * through the media folder lookup, switched to a packed twin where the client and the file times
 * allow it, tagged, and sent unless the client already holds those bytes. Nothing is cached
 * between requests, so changed files show without a restart.
 */
#include "tools/songdb/SiteServer.h"

#include <fmt/format.h>
#include <httplib.h>

#include <system_error>

#include "engine/storage/Files.h"
#include "tools/songdb/HttpNegotiation.h"

namespace quartet::songdb {

namespace {

constexpr const char* INDEX = "index.html";
constexpr const char* GZIP_SUFFIX = ".gz";
// Larger than any file of the game's site (its data package is a few megabytes).
constexpr std::uintmax_t LARGEST_FILE = 256u << 20;

void answerError(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(message + "\n", "text/plain; charset=utf-8");
}

// A twin older than its file was packed from an earlier build: it would send the old bytes.
bool twinIsCurrent(const std::filesystem::path& file, const std::filesystem::path& twin) {
    // The error_code overloads report failure instead of throwing; a time that cannot be read
    // counts as not current, so the plain file is sent. Equal times count as current.
    std::error_code error;
    const auto plainTime = std::filesystem::last_write_time(file, error);
    if (error) return false;
    const auto twinTime = std::filesystem::last_write_time(twin, error);
    return !error && twinTime >= plainTime;
}

// The bytes go out as they stand: a body given with set_content would be compressed again.
void sendBytes(httplib::Response& response, std::shared_ptr<const std::string> body, const std::string& type) {
    // The provider runs after the handler has returned, possibly several times for successive
    // pieces, so the lambda holds its own share of the body to keep the bytes alive.
    response.set_content_provider(body->size(), type, [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(body->data() + offset, length);
    });
}

}  // namespace

// The log is kept by reference and must outlive the server.
SiteServer::SiteServer(const std::filesystem::path& folder, engine::Log& log, std::unique_ptr<httplib::Server> server, std::string address)
    : site_(folder), log_(log), server_(std::move(server)), address_(std::move(address)) {}

// Defined here, where httplib::Server is complete; the header only declares it, and unique_ptr
// needs the full type to delete it.
SiteServer::~SiteServer() = default;

engine::Result<std::unique_ptr<SiteServer>> SiteServer::open(const SiteOptions& options, engine::Log& accessLog) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(options.folder / INDEX, error))
        return engine::Error{fmt::format("{} holds no {}: build the site first", options.folder.string(), INDEX)};
    auto server = std::make_unique<httplib::Server>();
    server->set_tcp_nodelay(true);
    // Both ways of binding end in one value: the port in use, or -1 for failure. With port 0 it is
    // the one the system picked, which the address then shows.
    const int port =
        options.port == 0 ? server->bind_to_any_port(options.bind) : (server->bind_to_port(options.bind, options.port) ? options.port : -1);
    if (port < 0) return engine::Error{fmt::format("cannot listen on {} port {}", options.bind, options.port)};
    // The constructor is private, so make_unique cannot call it. The object must exist before
    // route, whose handlers capture its pointer.
    std::unique_ptr<SiteServer> opened(
        new SiteServer(options.folder, accessLog, std::move(server), fmt::format("http://{}:{}", options.bind, port)));
    opened->route();
    return opened;
}

std::string SiteServer::address() const { return address_; }

// The port was bound in open, so address is already valid before this call.
bool SiteServer::run() { return server_->listen_after_bind(); }

void SiteServer::stop() { server_->stop(); }

void SiteServer::route() {
    server_->Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        std::string path = request.matches[1].str();
        // "/" becomes "index.html" and "/docs/" becomes "docs/index.html"; "/docs" without the
        // slash is looked up as it stands.
        if (path.empty() || path.ends_with('/')) path += INDEX;
        const MediaLookup found = site_.find(path);
        if (found.outcome == MediaLookup::Outcome::Refused) return answerError(response, 403, "Refused: " + found.why);
        if (found.outcome == MediaLookup::Outcome::Missing) return answerError(response, 404, "Not found");
        // Set before the form is chosen, so plain answers carry it too; otherwise a cache could
        // hand the packed form to a client that cannot unpack it.
        response.set_header("Vary", "Accept-Encoding");
        response.set_header("Cache-Control", "no-cache");
        const MediaLookup packed =
            acceptsGzip(request.get_header_value("Accept-Encoding")) ? site_.find(path + GZIP_SUFFIX) : MediaLookup{};
        const bool gzip = packed.outcome == MediaLookup::Outcome::Found && twinIsCurrent(found.file, packed.file);
        const engine::Result<std::string> bytes = engine::readTextFile(gzip ? packed.file : found.file, LARGEST_FILE);
        if (!bytes) return answerError(response, 500, "Cannot read the file");
        // The tag comes from the bytes about to be sent, packed or plain, so the file is read even
        // when the answer is 304.
        if (notModified(request, response, entityTagOf(*bytes))) return;
        if (gzip) response.set_header("Content-Encoding", "gzip");
        // The type is taken from the plain file's name: for "app.wasm" sent from "app.wasm.gz" it
        // stays that of the wasm file.
        sendBytes(response, std::make_shared<const std::string>(std::move(*bytes)), MediaFolder::contentTypeOf(found.file));
    });
    // HEAD needs no handler of its own, because httplib passes it to the GET ones.
    const auto notAllowed = [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Allow", "GET, HEAD");
        answerError(response, 405, "Method not allowed: the site is read-only");
    };
    server_->Post(".*", notAllowed).Put(".*", notAllowed).Patch(".*", notAllowed).Delete(".*", notAllowed).Options(".*", notAllowed);
    server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        // The path is logged without its query string, which httplib keeps apart.
        log_.write(fmt::format("{} {} {} {}", request.remote_addr, request.method, request.path, response.status));
    });
}

}  // namespace quartet::songdb
