#pragma once
// The database folder as static files for an existing web server, nginx: the catalogue document
// (and its gzip form), the media tree and the remote settings, beside quartet.nginx.conf, one
// `server` block to include in nginx's `http` block. It answers as the song database's REST
// interface does: GET /.json?auth=SECRET gives the catalogue (401 with the database's own body
// otherwise), /media/... the icons and music with byte ranges, /settings/ServerData.json the
// settings; every answer carries an ETag and the headers the web build needs (CORS); no link is
// followed. The configuration holds the secret's MD5 only, and its access log leaves queries out.
// The folder is written whole or not at all.
#include <filesystem>
#include <string>

#include "engine/core/Result.h"
#include "tools/songdb/ServerSecret.h"

namespace quartet::songdb {

/// What to export, where, and how nginx is to serve it.
struct NginxExportOptions {
    std::filesystem::path folder;  // the database folder that build wrote
    std::filesystem::path out;     // the folder to write
    std::string listen = "127.0.0.1:8080";
    std::filesystem::path accessLog = "/var/log/nginx/quartet-songdb.access.log";
};

class NginxExport {
public:
    static constexpr const char* CONFIG_FILE = "quartet.nginx.conf";
    /// Where the catalogue document lies in the exported folder; served only as /.json.
    static constexpr const char* DOCUMENT_FILE = "catalogue/database.json";

    /// Writes the folder; an error says what was refused (an address, a path nginx cannot quote) or could not be written.
    static engine::Result<void> write(const NginxExportOptions& options, const ServerSecret& secret);
    /// The server block for the exported folder at root (an absolute path without links).
    static std::string configOf(const std::filesystem::path& root, const NginxExportOptions& options, const ServerSecret& secret);
};

}  // namespace quartet::songdb
