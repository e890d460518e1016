#pragma once
// A song database for the online benchmarks on a free loopback port: as many English songs as
// asked, each with an icon address of its own (one of the demo icons) and a demo chart. Every
// answer carries one entity tag, so a request that holds it is answered "not modified"; the
// catalogue is gzipped once ahead, as a real server sends it (httplib would compress the whole
// document again for every request, which on a loaded machine outlasts the game's patience for
// a first byte).
#include <httplib.h>

#include <string>
#include <thread>
#include <vector>

namespace quartet::bench {

class BenchSongDatabase {
public:
    /// Serves songs songs until destroyed.
    explicit BenchSongDatabase(int songs);
    ~BenchSongDatabase();
    BenchSongDatabase(const BenchSongDatabase&) = delete;
    BenchSongDatabase& operator=(const BenchSongDatabase&) = delete;

    /// Where it answers, "http://127.0.0.1:PORT".
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    void sendCatalogue(const httplib::Request& req, httplib::Response& res) const;

    httplib::Server server_;
    std::vector<std::string> icons_;
    std::string catalogue_;
    std::string gzipped_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace quartet::bench
