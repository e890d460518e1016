// Reading JSON into records against a bare simdjson DOM parse of the same text: a chart of
// 1,500 tiles and a catalogue of about 5 MB. The goal is records at a third of the bare speed
// or better; "of_bare" is records' speed as a share of the bare parse, measured in the same run.
#include "engine/json/JsonReader.h"
#include "engine/json/JsonWriter.h"
#include "game/common/SongData.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace quartet {
namespace {

using engine::field;

// The catalogue's shapes: arrays of song records with several strings and nested records,
// each carrying a whole chart as an escaped string.
struct BenchEdit {
    std::string author;
    // The chart is JSON inside a JSON string, so its quotes are escaped on writing and must be
    // unescaped on reading; the catalogue benchmark never parses the chart itself.
    std::string json;
    static constexpr auto jsonFields() { return std::tuple{field("Author", &BenchEdit::author), field("Json", &BenchEdit::json)}; }
};

// Adds one object level around the list: an editor song has "EditedData": {"EditData": [...]},
// while a game song has a single object under "EditData".
struct BenchEdits {
    std::vector<BenchEdit> edits;
    static constexpr auto jsonFields() { return std::tuple{field("EditData", &BenchEdits::edits)}; }
};

// catalogueText fills this by position, so the order of the members matters there; jsonFields ties
// each key to its member by pointer instead.
struct BenchEditorSong {
    std::string iconUrl, name, url, artist;
    BenchEdits edited;
    std::string uid;
    static constexpr auto jsonFields() {
        return std::tuple{field("SongIconURL", &BenchEditorSong::iconUrl), field("SongName", &BenchEditorSong::name),
                          field("SongURL", &BenchEditorSong::url),         field("ArtistName", &BenchEditorSong::artist),
                          field("EditedData", &BenchEditorSong::edited),   field("UID", &BenchEditorSong::uid)};
    }
};

struct BenchGameSong {
    std::string iconUrl, name, url, artist;
    BenchEdit edit;
    std::string uid;
    static constexpr auto jsonFields() {
        return std::tuple{field("SongIconURL", &BenchGameSong::iconUrl), field("SongName", &BenchGameSong::name),
                          field("SongURL", &BenchGameSong::url),         field("ArtistName", &BenchGameSong::artist),
                          field("EditData", &BenchGameSong::edit),       field("UID", &BenchGameSong::uid)};
    }
};

struct BenchVariables {
    std::string finalList, showList, order, unlocked;
    static constexpr auto jsonFields() {
        return std::tuple{field("FinalList", &BenchVariables::finalList), field("ShowList", &BenchVariables::showList),
                          field("SongsOrder", &BenchVariables::order), field("SongsUnlocked", &BenchVariables::unlocked)};
    }
};

struct BenchCatalogue {
    std::vector<BenchEditorSong> korEditor, engEditor, japEditor;
    std::vector<BenchGameSong> korGame, japGame, engGame;
    BenchVariables korVariables, engVariables, japVariables;
    static constexpr auto jsonFields() {
        return std::tuple{field("KorEditorData", &BenchCatalogue::korEditor),   field("EngEditorData", &BenchCatalogue::engEditor),
                          field("JapEditorData", &BenchCatalogue::japEditor),   field("KorGameData", &BenchCatalogue::korGame),
                          field("JapGameData", &BenchCatalogue::japGame),       field("EngGameData", &BenchCatalogue::engGame),
                          field("KorVariables", &BenchCatalogue::korVariables), field("EngVariables", &BenchCatalogue::engVariables),
                          field("JapVariables", &BenchCatalogue::japVariables)};
    }
};

std::string makeChart(std::mt19937& random, int tiles) {
    SongData chart;
    chart.header = {tiles, 3, 7.5f, 3, "Medium", 12, 40};
    chart.songName = "Generated";
    chart.speed = 9.5f;
    float time = 4;
    for (int i = 0; i < tiles; ++i) {
        // Times only grow: from 4 by 0.5 to 3 a tile, on average 1.75, so 1,500 tiles end near 4 +
        // 1,500 × 1.75 = 2,629.
        time += std::uniform_real_distribution<float>(0.5f, 3.0f)(random);
        // Braces evaluate their items from left to right, so the lane is drawn before the last
        // number and the sequence is fixed. Both bounds of uniform_int_distribution are included,
        // hence LANE_COUNT - 1.
        chart.tileData.push_back(
            {time, std::uniform_int_distribution(0, LANE_COUNT - 1)(random), std::uniform_int_distribution(1, 4)(random)});
        // Tiles 0, 100, 200 and so on add a change, 15 for 1,500 tiles; the time is divided by the
        // speed, so 19 at speed 9.5 is stored as 2.
        if (i % 100 == 0) chart.colorChange.push_back({time / chart.speed});
    }
    return engine::writeJson(chart);
}

const std::string& chartText() {
    // Made once, on the first call, and then shared by both chart benchmarks. They call this
    // before their measured loop begins, so making the text isn't timed.
    static const std::string text = [] {
        std::mt19937 random(1);
        return makeChart(random, 1500);
    }();
    return text;
}

const std::string& catalogueText() {
    static const std::string text = [] {
        std::mt19937 random(2);
        BenchCatalogue catalogue;
        // Indexed by song % 3, which deals 13 songs to each list. The two arrays are ordered
        // differently: song 1 goes to engEditor and japGame.
        std::vector<BenchEditorSong>* editors[] = {&catalogue.korEditor, &catalogue.engEditor, &catalogue.japEditor};
        std::vector<BenchGameSong>* games[] = {&catalogue.korGame, &catalogue.japGame, &catalogue.engGame};
        std::string uids;
        // 39 songs of 300 to 1,500 tiles, each chart held by one game record and twice by its
        // editor record, make about 5.4 MB.
        for (int song = 0; song < 39; ++song) {
            std::string uid = std::to_string(100000 + song);
            std::string base = "https://media.example.com/songs/" + uid;
            int tiles = std::uniform_int_distribution(300, 1500)(random);
            BenchEdit edit{"editor" + std::to_string(song % 5), makeChart(random, tiles)};
            BenchEditorSong editor{base + "/icon.png", "Song " + uid, base + "/audio.ogg", "Artist " + uid, {{edit, edit}}, uid};
            // Copies from editor, so it has to come before the move on the next line empties it.
            games[song % 3]->push_back({editor.iconUrl, editor.name, editor.url, editor.artist, edit, uid});
            editors[song % 3]->push_back(std::move(editor));
            // Builds "100000,100001,..." with no leading comma: 39 × 6 digits and 38 commas, 272
            // characters, repeated in twelve strings of the catalogue.
            uids += (uids.empty() ? "" : ",") + uid;
        }
        catalogue.korVariables = catalogue.engVariables = catalogue.japVariables = {uids, uids, uids, uids};
        return engine::writeJson(catalogue);
    }();
    return text;
}

double bareSecondsPerParse(const simdjson::padded_string& text, benchmark::IterationCount iterations) {
    // One parser serves all passes, so its buffers are reused, as in bareParse, instead of being
    // allocated again each time.
    simdjson::dom::parser parser;
    auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i) benchmark::DoNotOptimize(parser.parse(text).error());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / iterations;
}

void bareParse(benchmark::State& state, const std::string& text) {
    // simdjson may read a little past the end of its input, so it needs padded text; the copy is
    // made once, outside the measured loop.
    simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(padded).get(root) != simdjson::SUCCESS) state.SkipWithError("bare parse failed");
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

template <class Read>
void recordParse(benchmark::State& state, const std::string& text, Read read) {
    // The share below needs the elapsed time as a number, so the loop is clocked here as well as
    // by the library.
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto records = read(text);
        if (!records.ok()) state.SkipWithError(records.error().message.c_str());
        benchmark::DoNotOptimize(records);
    }
    double recordSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    // Bare time over record time: 2 ms against 6 ms gives 0.33, the goal. It runs as many passes
    // as the loop did, and after it, so the library's timing leaves it out.
    state.counters["of_bare"] = bareSecondsPerParse(simdjson::padded_string(text), state.iterations()) / recordSeconds;
}

void BM_ChartBareSimdjson(benchmark::State& state) { bareParse(state, chartText()); }
void BM_ChartToSongData(benchmark::State& state) {
    recordParse(state, chartText(), [](const std::string& text) { return SongData::Parse(text); });
}
void BM_CatalogueBareSimdjson(benchmark::State& state) { bareParse(state, catalogueText()); }
void BM_CatalogueToRecords(benchmark::State& state) {
    recordParse(state, catalogueText(), [](const std::string& text) { return engine::readJson<BenchCatalogue>(text); });
}

// Benchmarks run in the order they are registered, so each bare parse is reported just before the
// record reading of the same text.
BENCHMARK(BM_ChartBareSimdjson);
BENCHMARK(BM_ChartToSongData);
BENCHMARK(BM_CatalogueBareSimdjson);
BENCHMARK(BM_CatalogueToRecords);

}  // namespace
}  // namespace quartet
