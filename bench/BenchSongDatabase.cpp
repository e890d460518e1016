/*
 * Prepares every answer in the constructor, then serves them from one background listener until
 * the destructor stops and joins it. The port is bound first because the catalogue's own addresses
 * contain it; the catalogue and its gzipped copy follow, and listening starts last. The handlers
 * therefore only read members that no longer change, and need no lock. Both routes try the entity
 * tag before they send a body.
 */
#include "bench/BenchSongDatabase.h"

#include <algorithm>
#include <filesystem>

#include "engine/json/JsonWriter.h"
#include "engine/storage/Files.h"
#include "game/menu/LEServerData.h"
#include "tools/songdb/Gzip.h"

namespace quartet::bench {

namespace {

constexpr int DEMO_SONGS = 6;
constexpr const char* TAG = "\"v1\"";  // every document's entity tag: nothing changes between starts

std::string demoFile(const std::string& folder, int song, const char* extension) {
    // Songs share the demo files in turn: song 7 gives 1001 + 7 % 6, file 1002. A file that can't
    // be read becomes an empty string.
    const auto path = std::filesystem::path(QUARTET_CONTENT_DIR) / folder / (std::to_string(1001 + song % DEMO_SONGS) + extension);
    auto text = engine::readTextFile(path);
    return text ? *text : std::string();
}

// Says whether the request holds the document's tag already, and answers "not modified" if so.
bool notModified(const httplib::Request& req, httplib::Response& res) {
    // Set before the comparison so that full answers carry the tag too; without it a client would
    // have nothing to send back.
    res.set_header("ETag", TAG);
    if (req.get_header_value("If-None-Match") != TAG) return false;
    res.status = 304;
    return true;
}

}  // namespace

BenchSongDatabase::BenchSongDatabase(int songs) {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(100000);
    for (int i = 0; i < DEMO_SONGS; ++i) icons_.push_back(demoFile("Icon", i, ".png"));
    port_ = server_.bind_to_any_port("127.0.0.1");
    LEServerData catalogue;
    for (int i = 0; i < songs; ++i) {
        const std::string uid = std::to_string(100000 + i);
        catalogue.EngGameData.push_back({url() + "/media/icons/" + std::to_string(i) + ".png",
                                         "Song " + uid,
                                         url() + "/media/" + uid + ".ogg",
                                         "Artist " + uid,
                                         {"editor", demoFile("Chart", i, ".json")},
                                         uid});
    }
    catalogue_ = engine::writeJson(catalogue);
    // A failed compression leaves this empty, which sendCatalogue takes as the sign to send the
    // plain text.
    gzipped_ = songdb::Gzip::compress(catalogue_).value_or(std::string());
    server_.Get(R"(/media/icons/(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
        if (!notModified(req, res))
            res.set_content(icons_[static_cast<std::size_t>(std::stoi(req.matches[1])) % icons_.size()], "image/png");
    });
    server_.Get("/.json", [this](const httplib::Request& req, httplib::Response& res) {
        if (!notModified(req, res)) sendCatalogue(req, res);
    });
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
}

BenchSongDatabase::~BenchSongDatabase() {
    // Stopping makes listen_after_bind return; joining first would wait forever.
    server_.stop();
    thread_.join();
}

// A body given by a provider of known length goes out as it is, not compressed again.
void BenchSongDatabase::sendCatalogue(const httplib::Request& req, httplib::Response& res) const {
    const bool gzip = !gzipped_.empty() && req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
    // Refers to a member, not a local, so the provider can still read it after this function has
    // returned.
    const std::string& body = gzip ? gzipped_ : catalogue_;
    if (gzip) res.set_header("Content-Encoding", "gzip");
    res.set_content_provider(body.size(), "application/json", [&body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        return sink.write(body.data() + offset, std::min(length, body.size() - offset));
    });
}

}  // namespace quartet::bench
