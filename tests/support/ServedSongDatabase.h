#pragma once
// The song database as a song maker serves it: the demo songs (English) and two Korean songs made
// from them, built with the songdb tool into a database folder whose media addresses name the
// loopback port it is then served on, in this process, for the length of a test. Its access log
// is kept, so a test can count the requests and look for secrets in it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "tools/songdb/CatalogueBuilder.h"
#include "tools/songdb/SongDatabaseServer.h"

namespace quartet::testing {

/// A song made for the Korean list from a demo song's music, chart and icon.
struct KoreanSong {
    const char* demo;
    const char* uid;
    const char* name;
    const char* artist;
};

inline constexpr KoreanSong KOREAN_SONGS[] = {{"1001", "2001", "반짝반짝 작은 별", "전래 동요"}, {"1002", "2002", "환희의 송가", "베토벤"}};

class ServedSongDatabase {
public:
    static constexpr const char* SECRET = "Tq4Wn8Rz1Lp6Xc3Vb9Hm2Js7Kd5Fg0Ya4Ue8Io1";
    static constexpr int ENGLISH_SONGS = 6;

    /// Builds the folder under scratch; a changer may remove or spoil files of the built folder before it is served.
    explicit ServedSongDatabase(const std::filesystem::path& scratch) : folder_(scratch) {
        songs_ = scratch / "songs";
        database_ = scratch / "db";
        std::filesystem::create_directories(songs_);
        for (const auto& song : std::filesystem::directory_iterator(QUARTET_DEMO_SONGS_DIR))
            std::filesystem::copy(song.path(), songs_ / song.path().filename(), std::filesystem::copy_options::recursive);
        for (const KoreanSong& k : KOREAN_SONGS) addKorean(k);
        port_ = freePort();
        const auto built = songdb::CatalogueBuilder::build(songs_, database_, url());
        EXPECT_TRUE(built.ok() && built->problems.empty()) << (built.ok() ? "" : built.error().message);
    }
    ~ServedSongDatabase() { stop(); }
    ServedSongDatabase(const ServedSongDatabase&) = delete;
    ServedSongDatabase& operator=(const ServedSongDatabase&) = delete;

    /// The built folder: its media are under media/<UID>/.
    const std::filesystem::path& database() const { return database_; }
    /// The base address the game is given.
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    /// Serves the folder as it is now, until stop().
    void serve() {
        const std::filesystem::path secretFile = folder_ / "secret";
        EXPECT_TRUE(engine::replaceTextFile(secretFile, std::string(SECRET) + "\n").ok());
        accessLog_.setSink({});
        accessLog_.startCapture();
        auto secret = songdb::ServerSecret::load(secretFile);
        ASSERT_TRUE(secret.ok()) << secret.error().message;
        songdb::ServeOptions options;
        options.folder = database_;
        options.port = port_;
        auto server = songdb::SongDatabaseServer::open(options, std::move(*secret), accessLog_);
        ASSERT_TRUE(server.ok()) << server.error().message;
        server_ = std::move(*server);
        thread_ = std::thread([this] { server_->run(); });
        // stop() does nothing before the server listens, so serving begins once it answers.
        while (!listening()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    /// Stops serving and waits for the server's threads.
    void stop() {
        if (!thread_.joinable()) return;
        server_->stop();
        thread_.join();
    }
    /// The access log's lines, one per request: "address method path status".
    std::vector<std::string> requests() const { return accessLog_.captured(); }
    /// How many requests asked for the path.
    std::size_t requestsFor(const std::string& path) const {
        std::size_t count = 0;
        for (const std::string& line : requests()) count += line.find(" " + path + " ") != std::string::npos;
        return count;
    }

private:
    void addKorean(const KoreanSong& k) {
        const std::filesystem::path to = songs_ / k.uid;
        std::filesystem::copy(songs_ / k.demo, to, std::filesystem::copy_options::recursive);
        const std::string info = std::string(R"({"UID":")") + k.uid + R"(","SongName":")" + k.name + R"(","ArtistName":")" + k.artist +
                                 R"(","language":"ko","unlocked":true,"order":)" + (k.uid == std::string("2001") ? "0" : "1") + "}";
        EXPECT_TRUE(engine::replaceTextFile(to / "song.json", info).ok());
    }
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        return address;
    }
    // A port the system hands out now; the media addresses must name it before the server starts.
    static int freePort() {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(0);
        socklen_t size = sizeof address;
        bind(s, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
        close(s);
        return ntohs(address.sin_port);
    }
    bool listening() const {
        const int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = loopback(port_);
        const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(s);
        return connected;
    }

    std::filesystem::path folder_;
    std::filesystem::path songs_;
    std::filesystem::path database_;
    int port_ = 0;
    engine::Log accessLog_;
    std::unique_ptr<songdb::SongDatabaseServer> server_;
    std::thread thread_;
};

}  // namespace quartet::testing
