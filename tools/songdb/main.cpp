// quartet-songdb: checks charts, builds a catalogue from a song maker's folder, serves it the way
// the song database answers, and exports it for importing into a hosted database; it also serves
// the game's web page.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <optional>
#include <thread>

#include <fmt/format.h>

#include "engine/audio/OggVorbis.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "tools/songdb/CatalogueBuilder.h"
#include "tools/songdb/ChartChecker.h"
#include "tools/songdb/DatabaseFolder.h"
#include "tools/songdb/MusicCharter.h"
#include "tools/songdb/NginxExport.h"
#include "tools/songdb/SiteServer.h"
#include "tools/songdb/SongDatabaseServer.h"

namespace {

using namespace quartet;
using namespace quartet::songdb;

// The exit status for a failed command and also for one that finished but found problems.
constexpr int PROBLEMS = 1;
// How long the signal thread waits for run() to return before it calls stop() again.
constexpr auto STOP_RETRY = std::chrono::milliseconds(10);

// Returns the exit status so that a command can report and leave in one statement, "return
// fail(...)". The message goes to standard error, apart from the results on standard output.
int fail(const std::string& message) {
    std::cerr << "quartet-songdb: " << message << '\n';
    return PROBLEMS;
}

// Findings about the chart go to standard output, one per line, while a file that cannot be read
// goes through fail() to standard error. The summary line is printed only for a clean report, and
// report.clean() alone decides the exit status once both files are read.
int check(const std::filesystem::path& chartFile, const std::optional<std::filesystem::path>& audio) {
    const engine::Result<std::string> text = engine::readTextFile(chartFile);
    if (!text) return fail(text.error().message);
    // Stays empty without --audio, and the checker then has no music length to hold the chart
    // against.
    std::optional<double> musicSeconds;
    if (audio) {
        const engine::Result<engine::AudioClipPtr> clip = engine::loadOggVorbisFile(*audio);
        if (!clip) return fail(clip.error().message);
        musicSeconds = (*clip)->length();
    }
    const ChartReport report = ChartChecker::check(*text, musicSeconds);
    for (const std::string& problem : report.problems) std::cout << chartFile.string() << ": " << problem << '\n';
    for (const std::string& warning : report.warnings) std::cout << chartFile.string() << ": warning: " << warning << '\n';
    if (!report.clean()) return PROBLEMS;
    std::cout << chartFile.string() << ": " << report.summary.line() << '\n';
    return 0;
}

// The chart goes to the file, written whole or not at all, or else to standard output; what it
// holds goes to standard error either way.
int makeChart(const std::filesystem::path& music, ChartLevel level, const std::optional<std::filesystem::path>& out) {
    const engine::Result<MadeChart> made = MusicCharter::chart(music, level);
    if (!made) return fail(made.error().message);
    // The summary is kept off standard output here, so redirecting the output to a file gives the
    // chart text alone.
    if (!out) {
        std::cout << made->text << '\n';
        std::cerr << music.string() << ": " << made->summary << '\n';
        return 0;
    }
    if (auto written = engine::replaceTextFile(*out, made->text); !written) return fail(written.error().message);
    std::cerr << "wrote " << out->string() << ": " << made->summary << '\n';
    return 0;
}

// Prints what was charted, left out and warned about before looking at whether anything was built,
// so the reasons are visible even when no song came through. A partly successful build still ends
// with status 1: if four of five songs are built and one is left out, the four are written and the
// caller is told that something needs attention.
int build(const std::filesystem::path& songsDir, const std::filesystem::path& outDir, const std::string& baseUrl, ChartLevel level) {
    const engine::Result<BuildReport> report = CatalogueBuilder::build(songsDir, outDir, baseUrl, level);
    if (!report) return fail(report.error().message);
    for (const std::string& charted : report->charted) std::cout << "charted: " << charted << '\n';
    for (const std::string& problem : report->problems) std::cout << "left out: " << problem << '\n';
    for (const std::string& warning : report->warnings) std::cout << "warning: " << warning << '\n';
    if (report->built.empty()) return fail("no song was built, so nothing was written: " + outDir.string() + " is as it was");
    std::cout << "built " << report->built.size() << " songs" << (report->settings ? " and the remote settings" : "") << " into "
              << outDir.string() << '\n';
    return report->problems.empty() ? 0 : PROBLEMS;
}

// Blocks SIGINT, SIGTERM and SIGHUP in every thread made from here on; runUntilStopped takes them.
sigset_t blockServerSignals() {
    ::signal(SIGPIPE, SIG_IGN);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    // New threads inherit the mask of the thread that makes them. This must therefore run before a
    // server is opened: a thread made earlier would still have the signals unblocked, and one
    // delivered there would end the process by its default action instead of waiting for sigwait.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    return signals;
}

// Runs a server until SIGINT or SIGTERM: one waiting thread takes the signals; SIGHUP calls
// onHangup (when given), the others stop the server from outside a signal handler, retrying
// until run() has returned, in case listening had not begun.
template <class Server>
int runUntilStopped(Server& server, const std::filesystem::path& folder, sigset_t signals, const std::function<void()>& onHangup) {
    // With port 0 this line is how a user or script learns the port that was picked, and std::endl
    // flushes it at once even into a pipe.
    std::cout << "quartet-songdb: serving " << folder.string() << " at " << server.address() << std::endl;
    // Becomes ready when run() has returned. The signal thread reads it both to stop retrying and
    // to skip a reload for a server that has ended.
    std::promise<void> returned;
    std::future<void> done = returned.get_future();
    std::jthread signalTaker([&] {
        int signal = 0;
        // Each SIGHUP goes round the loop again after calling onHangup, if there is one. The loop
        // ends on SIGINT or SIGTERM, on a sigwait error, or on a SIGHUP that arrives once run()
        // has returned. The zero wait only asks whether the future is ready and does not block.
        while (sigwait(&signals, &signal) == 0 && signal == SIGHUP && done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            if (onHangup) onHangup();
        // Calls stop() at least once, then again after every 10 ms in which run() has not
        // returned. If listening begins 25 ms after the signal, the calls at about 0, 10 and 20 ms
        // come too early and the one at about 30 ms ends it.
        do server.stop();
        while (done.wait_for(STOP_RETRY) != std::future_status::ready);
    });
    const bool listened = server.run();
    // Set before the signal below, so that a thread woken by it finds the future ready and leaves
    // after a single stop(). A thread already in its retry loop is released by this line alone.
    returned.set_value();
    // Sent to this one thread, not to the process. The thread has not been joined yet, so its
    // handle is still valid even if it has already finished.
    pthread_kill(signalTaker.native_handle(), SIGTERM);  // wakes the waiting thread when listening ended by itself
    // After this no stop() or onHangup call can still be running, so the caller may destroy the
    // server.
    signalTaker.join();
    if (!listened) return fail("stopped listening on " + server.address() + " because of a socket error");
    std::cout << "quartet-songdb: stopped" << std::endl;
    return 0;
}

// SIGHUP rereads the database folder.
int serve(const ServeOptions& options, const std::optional<std::filesystem::path>& secretFile) {
    // Comes first because opening the server may start threads, which must inherit the blocked
    // signals.
    const sigset_t signals = blockServerSignals();
    engine::Result<ServerSecret> secret = ServerSecret::load(secretFile);
    if (!secret) return fail(secret.error().message);
    // Declared before the server because the server keeps a reference to it; locals are destroyed
    // in reverse order, so the log outlives its user.
    engine::Log accessLog;
    auto server = SongDatabaseServer::open(options, std::move(*secret), accessLog);
    if (!server) return fail(server.error().message);
    SongDatabaseServer& database = **server;
    // The reload runs on the signal thread while run() goes on answering. Its result can be
    // dropped: the server logs success and failure itself, and after a failure it keeps serving
    // the catalogue it had.
    return runUntilStopped(database, options.folder, signals, [&database] { (void)database.reload(); });
}

// Takes no secret, and passes an empty onHangup: SIGHUP is still blocked and taken by the signal
// thread, but then has no effect, so closing the terminal does not end the site server.
int serveSite(const SiteOptions& options) {
    const sigset_t signals = blockServerSignals();
    engine::Log accessLog;
    auto server = SiteServer::open(options, accessLog);
    if (!server) return fail(server.error().message);
    return runUntilStopped(**server, options.folder, signals, {});
}

// Both steps report their own failure, and the export line is printed only after the file has been
// replaced. The size is that of the document in bytes, not in characters.
int exportDocument(const std::filesystem::path& folder, const std::filesystem::path& out) {
    const engine::Result<std::string> document = DatabaseFolder::readDocument(folder);
    if (!document) return fail(document.error().message);
    if (auto written = engine::replaceTextFile(out, *document); !written) return fail(written.error().message);
    std::cout << "exported " << out.string() << " (" << document->size() << " bytes)\n";
    return 0;
}

int exportForNginx(const NginxExportOptions& options, const std::optional<std::filesystem::path>& secretFile) {
    const engine::Result<ServerSecret> secret = ServerSecret::load(secretFile);
    if (!secret) return fail(secret.error().message);
    if (auto written = NginxExport::write(options, *secret); !written) return fail(written.error().message);
    // The printed include line needs an absolute path, since nginx resolves a relative one against
    // its own configuration folder and not against the folder this command ran in.
    // weakly_canonical also tidies a path whose last parts do not exist.
    const std::filesystem::path config =
        std::filesystem::weakly_canonical(std::filesystem::absolute(options.out)) / NginxExport::CONFIG_FILE;
    std::cout << "exported " << options.folder.string() << " for nginx: add include \"" << config.string()
              << "\"; to nginx's http block; it listens on " << options.listen << '\n';
    return 0;
}

// Prints the secret alone on its line, so the output can be redirected straight into a file for
// --secret-file.
int printSecret() {
    const engine::Result<std::string> secret = ServerSecret::generate();
    if (!secret) return fail(secret.error().message);
    std::cout << *secret << '\n';
    return 0;
}

}  // namespace

// Declares the subcommands first, each bound by reference to local variables, then parses once and
// runs the one that was chosen. The variables must stay in this scope, because parsing writes to
// them long after the add_option calls have returned. Values given to those variables before their
// option is added are the defaults that the help shows.
int main(int argc, char** argv) {
    CLI::App app{"quartet-songdb: checks charts, builds a song catalogue from a folder of songs, serves and exports it, and serves the game's web page"};
    // Exactly one subcommand must be given; none at all is a parse error, so the dispatch at the
    // end can treat export as what remains.
    app.require_subcommand(1);

    std::filesystem::path chart;
    std::optional<std::filesystem::path> audio;
    CLI::App* checkCommand = app.add_subcommand(
        "check", "checks a chart; every problem and every warning is one line, with the entry's key path; exit status 1 for a problem");
    checkCommand->add_option("CHART", chart, "the chart file")->required()->check(CLI::ExistingFile);
    checkCommand->add_option("--audio", audio, "the song's Ogg Vorbis music, to find tiles after it ends")->check(CLI::ExistingFile);

    // The keys must match the names in levelNames and the defaults of level and buildLevel, since
    // levels.at() throws for any other string.
    const std::map<std::string, ChartLevel> levels = {{"easy", ChartLevel::Easy}, {"medium", ChartLevel::Medium}, {"hard", ChartLevel::Hard}};
    // Used as a transform, this rewrites the input to the spelling in the list: "HARD" is accepted
    // and stored as "hard", which the case-sensitive map can then find.
    const auto levelNames = CLI::IsMember({"easy", "medium", "hard"}, CLI::ignore_case);
    std::filesystem::path music;
    std::string level = "medium";
    // Left empty when --out is not given, which makeChart takes as standard output.
    std::optional<std::filesystem::path> chartOut;
    CLI::App* chartCommand = app.add_subcommand(
        "chart", "makes a chart from a song's Ogg Vorbis music (at most 10 minutes): tiles on its notes, lanes after its melody, "
                 "colour cues at its sections; exit status 1 when the music cannot be charted");
    chartCommand->add_option("MUSIC", music, "the Ogg Vorbis file")->required()->check(CLI::ExistingFile);
    chartCommand->add_option("--level", level, "easy, medium or hard")->transform(levelNames)->capture_default_str();
    chartCommand->add_option("-o,--out", chartOut, "the chart file to write (else standard output)");

    std::filesystem::path songsDir, outDir;
    std::string baseUrl;
    std::string buildLevel = "medium";
    CLI::App* buildCommand = app.add_subcommand("build", "builds the database folder from a folder of songs (one folder per song)");
    buildCommand->add_option("SONGS_DIR", songsDir, "the song maker's folder")->required()->check(CLI::ExistingDirectory);
    // Not checked for existence, unlike SONGS_DIR, because a first build has no database folder
    // yet.
    buildCommand->add_option("--out", outDir, "the database folder to write")->required();
    buildCommand->add_option("--base-url", baseUrl, "the address the media are served from (URL/media/...)")->required();
    buildCommand->add_option("--level", buildLevel, "easy, medium or hard: the level of the charts made for song folders with music but no chart.json")
        ->transform(levelNames)
        ->capture_default_str();

    ServeOptions serveOptions;
    std::optional<std::filesystem::path> secretFile;
    CLI::App* serveCommand = app.add_subcommand(
        "serve", std::string("serves a database folder; the secret comes from --secret-file or $") + ServerSecret::ENVIRONMENT_VARIABLE);
    serveCommand->add_option("DIR", serveOptions.folder, "the database folder that build wrote")->required()->check(CLI::ExistingDirectory);
    serveCommand->add_option("--bind", serveOptions.bind, "the address to listen on")->capture_default_str();
    serveCommand->add_option("--port", serveOptions.port, "the port; 0 picks a free one")->capture_default_str()->check(CLI::Range(0, 65535));
    serveCommand->add_option("--secret-file", secretFile, "a file holding the access secret")->check(CLI::ExistingFile);
    CLI::Option* cert = serveCommand->add_option("--tls-cert", serveOptions.tlsCertificate, "PEM certificate, to serve HTTPS")->check(CLI::ExistingFile);
    CLI::Option* key = serveCommand->add_option("--tls-key", serveOptions.tlsKey, "PEM private key of the certificate")->check(CLI::ExistingFile);
    // The two options need each other, so a certificate without its key, or a key without its
    // certificate, is refused while parsing and before anything is opened.
    cert->needs(key);
    key->needs(cert);
    ConnectionLimits& limits = serveOptions.limits;
    // Adds an option given in seconds for a limit kept in milliseconds: 2.5 is stored as 2500, and
    // a default of 1500 ms is shown as 1.5. Fractions of a millisecond are cut off, and the lower
    // bound of 0.001 keeps the result at 1 ms or more. The inner lambda holds a reference to the
    // limit itself, not to this call's parameter, so it is still valid when parsing runs it later.
    const auto addSeconds = [&](const char* name, std::chrono::milliseconds& value, const char* what) {
        serveCommand
            ->add_option_function<double>(
                name, [&value](double seconds) { value = std::chrono::milliseconds(static_cast<long long>(seconds * 1000)); }, what)
            ->default_str(fmt::format("{:g}", value.count() / 1000.0))
            ->check(CLI::Range(0.001, 3600.0));
    };
    addSeconds("--head-timeout", limits.headTimeout, "seconds a request's head may take to arrive, from its first byte (else 408)");
    addSeconds("--body-timeout", limits.bodyTimeout, "seconds a request's body may take to arrive");
    addSeconds("--idle-timeout", limits.idleTimeout, "seconds a connection may wait for its next request");
    addSeconds("--write-timeout", limits.writeTimeout, "seconds a client may take to make room for more of an answer");
    serveCommand->add_option("--max-connections", limits.maxConnections, "connections served at once; more are answered 503")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    // Origins given here replace the default list instead of adding to it, so naming one page's
    // origin also withdraws the permission for any page.
    serveCommand
        ->add_option("--allow-origin", serveOptions.allowedOrigins,
                     "the origin of a web page that may read the database, e.g. http://192.168.1.20:8000; once per origin "
                     "(default *: any page, as the catalogue is public and only read)")
        ->capture_default_str();

    SiteOptions siteOptions;
    CLI::App* siteCommand = app.add_subcommand("site", "serves a built web site, such as the game's page (./quartet web builds it)");
    siteCommand->add_option("DIR", siteOptions.folder, "the site folder")->required()->check(CLI::ExistingDirectory);
    siteCommand->add_option("--bind", siteOptions.bind, "the address to listen on (0.0.0.0: every network of this machine)")->capture_default_str();
    siteCommand->add_option("--port", siteOptions.port, "the port; 0 picks a free one")->capture_default_str()->check(CLI::Range(0, 65535));

    std::filesystem::path exportFile;
    NginxExportOptions nginx;
    std::optional<std::filesystem::path> exportSecretFile;
    CLI::App* exportCommand = app.add_subcommand(
        "export",
        "writes the catalogue document as one JSON file, to import into a hosted database (--out), or the whole folder as "
        "static files with a server block for nginx (--nginx)");
    // Bound to the nginx options but used by both kinds of export; the --out form passes
    // nginx.folder to exportDocument.
    exportCommand->add_option("DIR", nginx.folder, "the database folder that build wrote")->required()->check(CLI::ExistingDirectory);
    CLI::Option* out = exportCommand->add_option("--out", exportFile, "the JSON file to write");
    // The exclusion works in both directions, so giving --out and --nginx together is a parse
    // error whichever comes first.
    CLI::Option* nginxOut =
        exportCommand->add_option("--nginx", nginx.out, "the folder to write for nginx, with quartet.nginx.conf")->excludes(out);
    // A captured default does not count as giving the option, so needs() only objects when a user
    // writes --listen without --nginx.
    exportCommand->add_option("--listen", nginx.listen, "with --nginx: the ADDRESS:PORT nginx listens on")
        ->capture_default_str()
        ->needs(nginxOut);
    exportCommand->add_option("--access-log", nginx.accessLog, "with --nginx: the file nginx logs requests to (without queries)")
        ->capture_default_str()
        ->needs(nginxOut);
    // Kept in its own variable, apart from the one serve uses. It is optional here because
    // ServerSecret::load is also called with an empty path, the case in which the secret comes
    // from the environment.
    exportCommand
        ->add_option("--secret-file", exportSecretFile,
                     std::string("with --nginx: a file holding the access secret (else $") + ServerSecret::ENVIRONMENT_VARIABLE + ")")
        ->check(CLI::ExistingFile)
        ->needs(nginxOut);

    CLI::App* secretCommand =
        app.add_subcommand("secret", "prints a new access secret of 40 letters and digits from the system's random source");

    // On a parse error, and also for --help, this macro prints the text and returns from main with
    // the parser's exit status. The code below therefore runs only with options that passed their
    // checks.
    CLI11_PARSE(app, argc, argv);
    // A subcommand pointer's target converts to true when that subcommand was given, and an
    // option's when the option was.
    if (*checkCommand) return check(chart, audio);
    if (*chartCommand) return makeChart(music, levels.at(level), chartOut);
    if (*buildCommand) return build(songsDir, outDir, baseUrl, levels.at(buildLevel));
    if (*serveCommand) return serve(serveOptions, secretFile);
    if (*siteCommand) return serveSite(siteOptions);
    if (*secretCommand) return printSecret();
    // Reached only for export. Neither output option is marked as required, because either will
    // do, so the case with neither has to be caught here before exportFile is used empty.
    if (*nginxOut) return exportForNginx(nginx, exportSecretFile);
    if (!*out) return fail("export: give --out FILE or --nginx DIR");
    return exportDocument(nginx.folder, exportFile);
}
