/*
 * Writes the song database as a folder that nginx can serve by itself: catalogue, media, settings
 * and the configuration that ties them together. write() checks the options, fills a staged folder
 * through writeFiles() and commits it at the end. The configuration depends on the files around
 * it: gzip_static looks for the .gz copies writeWithGzip() makes, and secure_link compares against
 * the value from md5Base64Url(). The quoting, address and secret checks exist because configOf()
 * puts values into the text without escaping them.
 */
#include "tools/songdb/NginxExport.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <system_error>

#include "engine/storage/Files.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/Gzip.h"
#include "tools/songdb/SongDatabaseServer.h"
#include "tools/songdb/StagedFolder.h"

namespace quartet::songdb {

namespace {

namespace fs = std::filesystem;

// What secure_link compares: the MD5 of the auth argument, in unpadded base64url.
std::string md5Base64Url(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    // An MD5 digest is 16 bytes, so this is 4 * 6 + 1 = 25: 24 characters and the NUL that
    // EVP_EncodeBlock() adds. The resize drops the NUL, and taking off the two '=' leaves 22
    // characters.
    std::string encoded(4 * ((size + 2) / 3) + 1, '\0');
    encoded.resize(
        static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest, static_cast<int>(size))));
    while (encoded.ends_with('=')) encoded.pop_back();
    for (char& c : encoded) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return encoded;
}

// nginx compares the argument as the address carries it, undecoded.
bool isUnreservedInAnAddress(const std::string& text) {
    // A secret "a b" would arrive as "a%20b", and the MD5 of that is not the one written in the
    // configuration. The cast is needed because isalnum() is undefined for negative values.
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-._~").find(c) != std::string_view::npos;
    });
}

// Paths go into the configuration in double quotes, where '$' would start a variable.
engine::Result<void> checkQuotable(const fs::path& path, std::string_view what) {
    const std::string text = path.string();
    for (char c : text)
        if (c == '"' || c == '\\' || c == '$' || static_cast<unsigned char>(c) < 0x20)
            return engine::Error{
                fmt::format("{}: {} holds '\"', '\\\\', '$' or a control character, which nginx's configuration cannot hold", what, text)};
    return {};
}

bool isWithin(const fs::path& inner, const fs::path& outer) {
    // Compares component by component. Equal paths count as within each other, so exporting onto
    // the database folder itself is refused as well.
    const auto [stop, unused] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return stop == outer.end();
}

engine::Result<void> checkListen(const std::string& listen) {
    // The address goes into the configuration without quotes, so the pattern also keeps out
    // spaces, semicolons and braces, which would end or change the directive.
    static const std::regex ADDRESS(R"(^(\d{1,3}(\.\d{1,3}){3}|\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9.-]+):(\d{1,5})$)");
    std::smatch match;
    if (std::regex_match(listen, match, ADDRESS)) {
        // Group 3 is the port, as group 2 is the repeated part of a dotted address. Five digits at
        // most keep stoi() within range: "localhost:70000" matches the pattern and is turned down
        // by the next line.
        const int port = std::stoi(match[3].str());
        if (port >= 1 && port <= 65535) return {};
    }
    return engine::Error{
        fmt::format("--listen: \"{}\" is not ADDRESS:PORT (127.0.0.1:8080, [::1]:8080, a host name; port 1 to 65535)", listen)};
}

engine::Result<void> writeWithGzip(const fs::path& file, const std::string& text) {
    if (auto written = engine::replaceTextFile(file, text); !written) return written;
    const std::optional<std::string> zipped = Gzip::compress(text);
    if (!zipped) return engine::Error{"cannot gzip " + file.string()};
    fs::path gz = file;
    // Appended rather than put in place of the extension: nginx looks for ServerData.json.gz
    // beside ServerData.json.
    gz += ".gz";
    return engine::replaceTextFile(gz, *zipped);
}

engine::Result<void> createFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // Goes by the error and not by the return value, which is false for a folder that already
    // exists.
    if (error) return engine::Error{fmt::format("cannot create the folder {}: {}", folder.string(), error.message())};
    return {};
}

// The media tree as regular files only: a link in the database folder is left behind.
engine::Result<void> copyMedia(const fs::path& from, const fs::path& to) {
    std::error_code error;
    // A database without a media folder is still exported.
    if (!fs::exists(from, error)) return {};
    // Makes the target folder itself. Links would be of no use in the copy, since the
    // configuration sets disable_symlinks.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::skip_symlinks, error);
    if (error) return engine::Error{fmt::format("cannot copy {} to {}: {}", from.string(), to.string(), error.message())};
    return {};
}

engine::Result<void> writeFiles(const fs::path& stage, const fs::path& root, const NginxExportOptions& options,
                                const ServerSecret& secret) {
    // Read and checked first, so a catalogue that does not read stops the export before a file is
    // written.
    const engine::Result<std::string> document = DatabaseFolder::readDocument(options.folder);
    if (!document) return document.error();
    if (auto made = createFolder((stage / NginxExport::DOCUMENT_FILE).parent_path()); !made) return made;
    if (auto written = writeWithGzip(stage / NginxExport::DOCUMENT_FILE, *document); !written) return written;
    if (auto copied = copyMedia(options.folder / DatabaseFolder::MEDIA_FOLDER, stage / DatabaseFolder::MEDIA_FOLDER); !copied)
        return copied;
    // The settings are optional: when they cannot be read they are left out without an error, and
    // nginx answers 404 for their path.
    if (const auto settings = engine::readTextFile(options.folder / DatabaseFolder::SETTINGS_FILE); settings) {
        if (auto made = createFolder((stage / DatabaseFolder::SETTINGS_FILE).parent_path()); !made) return made;
        if (auto written = writeWithGzip(stage / DatabaseFolder::SETTINGS_FILE, *settings); !written) return written;
    }
    // The files are written under stage, but the configuration names root, because that is where
    // they lie once the stage is committed.
    return engine::replaceTextFile(stage / NginxExport::CONFIG_FILE, NginxExport::configOf(root, options, secret));
}

}  // namespace

engine::Result<void> NginxExport::write(const NginxExportOptions& options, const ServerSecret& secret) {
    // Every check on the options comes before StagedFolder::begin(), so a refused option returns
    // before anything is staged.
    if (auto checked = checkListen(options.listen); !checked) return checked;
    if (!isUnreservedInAnAddress(secret.value()))
        return engine::Error{
            "the secret holds characters that an address escapes, and nginx compares it unescaped: "
            "use letters, digits, '-', '.', '_' and '~' (`quartet-songdb secret` prints such a one)"};
    std::error_code error;
    // Resolves links in the part of the path that exists and accepts a last part that does not
    // yet. The result has to be absolute and free of links, since disable_symlinks refuses a file
    // when any component of its path is one.
    const fs::path root = fs::weakly_canonical(fs::absolute(options.out), error);
    if (error) return engine::Error{fmt::format("--nginx: cannot resolve {}: {}", options.out.string(), error.message())};
    if (auto checked = checkQuotable(root, "--nginx"); !checked) return checked;
    const fs::path folder = fs::weakly_canonical(fs::absolute(options.folder), error);
    // isWithin() looks one way only, so both orders are asked.
    if (isWithin(root, folder) || isWithin(folder, root))
        return engine::Error{
            fmt::format("--nginx: {} and the database folder {} must lie apart, neither inside the other", root.string(), folder.string())};
    if (auto checked = checkQuotable(options.accessLog, "--access-log"); !checked) return checked;
    engine::Result<StagedFolder> staged = StagedFolder::begin(root);
    if (!staged) return staged.error();
    if (auto written = writeFiles(staged->path(), root, options, secret); !written) return written;
    // Reached only when every file was written; an earlier error returns without committing.
    return staged->commit();
}

// Expects values that write() has checked: a root and access log that can stand in double quotes,
// and a listen address that needs none.
std::string NginxExport::configOf(const fs::path& root, const NginxExportOptions& options, const ServerSecret& secret) {
    // In this text {{ and }} come out as single braces for nginx, while {name} is filled in from
    // the arguments below; nginx's own $ variables pass through untouched. A new block therefore
    // needs doubled braces. Braces inside an argument, such as the JSON of the denied answer, stay
    // as they are, but that text stands in single quotes and must not hold one.
    return fmt::format(R"(# quartet's song database, exported by quartet-songdb for nginx: include this file in the http
# block of nginx's configuration (include "{root}/{config}";). It serves the files beside it:
#   GET /.json?auth=SECRET          the catalogue; a missing or wrong secret gets 401
#   GET /media/...                  the songs' icons and music, with byte ranges
#   GET /settings/ServerData.json   the remote settings document
# The secret is not written here: secure_link compares the MD5 of the auth argument with the
# secret's. The access log leaves every query out, so the secret never reaches it.
log_format quartet_songdb '$remote_addr [$time_local] "$request_method $uri $server_protocol" $status $body_bytes_sent';

server {{
    listen {listen};
    root "{root}";
    access_log "{accessLog}" quartet_songdb;
    server_tokens off;
    disable_symlinks on;
    gzip off;
    gzip_vary on;
    max_ranges 4;
    types {{ }}
    default_type application/json;
    charset off;

    # The web build reads everything from another origin.
    add_header Access-Control-Allow-Origin "*" always;
    add_header Access-Control-Allow-Methods "GET, HEAD, OPTIONS" always;
    add_header Access-Control-Allow-Headers "If-None-Match, Range" always;
    add_header Access-Control-Expose-Headers "ETag, Content-Length, Content-Range" always;
    add_header Access-Control-Max-Age 86400 always;
    add_header Allow "GET, HEAD, OPTIONS" always;

    if ($request_method = OPTIONS) {{
        return 204;
    }}
    if ($request_method !~ ^(GET|HEAD)$) {{
        return 405 '{{"error" : "Method not allowed: this database is read-only"}}';
    }}

    location = /.json {{
        alias "{root}/{document}";
        secure_link "{secretMd5}";
        secure_link_md5 "$arg_auth";
        if ($secure_link != "1") {{
            return 401 '{denied}';
        }}
        gzip_static on;
    }}

    location = /{settings} {{
        gzip_static on;
    }}

    location /{media}/ {{
        types {{
            audio/ogg ogg;
            image/png png;
            image/jpeg jpg jpeg;
        }}
        default_type application/octet-stream;
    }}

    location / {{
        return 404 '{{"error" : "Not found"}}';
    }}
}}
)",
                       fmt::arg("root", root.string()), fmt::arg("config", CONFIG_FILE), fmt::arg("listen", options.listen),
                       fmt::arg("accessLog", options.accessLog.string()), fmt::arg("document", DOCUMENT_FILE),
                       fmt::arg("secretMd5", md5Base64Url(secret.value())), fmt::arg("denied", SongDatabaseServer::PERMISSION_DENIED),
                       fmt::arg("settings", DatabaseFolder::SETTINGS_FILE), fmt::arg("media", DatabaseFolder::MEDIA_FOLDER));
}

}  // namespace quartet::songdb
