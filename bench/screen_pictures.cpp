// What pictures of the game's own screens cost, measured on the real executable: the game signs
// in headless against the stand-in and goes from the menu to a question with its clock running,
// and prints the CPU time of every picture of its script (`--shot-times`: drawing what is
// pending and writing the file). Runs of the variants are randomly interleaved; figures are
// medians over the runs.
//   menu_cold_picture_ms      the first picture of the menu: the whole frame drawn (its images
//                             decoded and uploaded on the way) and written
//   question_cold_picture_ms  the first picture of the question, likewise
//   question_picture_ms       a picture of every frame while the clock runs, after the first one
//                             (what changed, drawn over the last frame, and the file written)
// Usage: bench_screen_pictures [REPS]   (default 11; ZV_BENCH_GAME=PATH runs another build)
#include "BenchProcess.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <signal.h>
#include <sstream>
#include <utility>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using bench::cpuOf;
using bench::median;

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const fs::path dir = bench::runFolder();
    if (dir.empty()) return 1;
    bench::Standin standin(dir);
    if (standin.url.empty()) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    // ZV_BENCH_GAME runs another build of the game (to compare builds).
    const char* other = std::getenv("ZV_BENCH_GAME");
    const std::string game = std::string(other && *other ? other : ZV_GAME_EXE) + " --headless --service " + standin.url;
    // A player registered, with the menu's tutorial seen, once.
    std::ofstream(dir / "seed.txt") << "1.5 tap 540 547\n1.7 type bench01\n2 tap 540 900\n4 tap 540 1000\n"
                                       "13 tap 540 1800\n16 tap 540 1800\n18 tap 916 847\n19 tap 916 912\n"
                                       "20 tap 947 1489\n21 tap 916 1625\n22 tap 881 1109\n23 tap 947 1109\n"
                                       "24 tap 947 1394\n25.5 key Escape\n";
    if (cpuOf(game + " --data-dir " + (dir / "seed").string() + " --input " + (dir / "seed.txt").string() +
              " >/dev/null 2>&1") < 0) {
        std::fprintf(stderr, "the first launch failed\n");
        return 1;
    }
    // Signs in, opens a practice game in one category and plays until the clock runs; the
    // pictures of a variant go in at their times.
    auto road = [&](std::vector<std::pair<double, std::string>> shots) {
        std::vector<std::pair<double, std::string>> steps = {
            {2.5, "tap 540 898"}, {6.5, "tap 360 1305"}, {9, "tap 270 824"}, {13, "tap 540 1810"}, {19.5, "key Escape"}};
        for (auto& s : shots) steps.push_back({s.first, "shot " + (dir / s.second).string()});
        std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::ostringstream out;
        for (const auto& [at, step] : steps) out << at << " " << step << "\n";
        return out.str();
    };
    std::map<std::string, std::string> variants;
    variants["menu"] = road({{6, "menu.png"}});
    variants["question"] = road({{19, "q.png"}});
    constexpr int kMany = 10;
    std::vector<std::pair<double, std::string>> many;
    for (int i = 0; i < kMany; ++i) {
        std::string file = "q";
        file += std::to_string(i);
        file += ".png";
        many.push_back({19 + i / 60.0, file});
    }
    variants["questions"] = road(many);
    for (const auto& [name, script] : variants) std::ofstream(dir / (name + ".txt")) << script;

    std::vector<std::string> order;
    for (int r = 0; r < reps; ++r)
        for (const auto& [name, script] : variants) order.push_back(name);
    std::mt19937 rng(std::random_device{}());
    std::shuffle(order.begin(), order.end(), rng);
    // The milliseconds of every picture of a run, in the order taken; empty when the run failed.
    auto shotTimes = [&](const std::string& name) {
        std::vector<double> out;
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::copy(dir / "seed", data, fs::copy_options::recursive);
        const std::string cmd = game + " --data-dir " + data.string() + " --input " +
                                (dir / (name + ".txt")).string() + " --shot-times 2>/dev/null";
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return out;
        char line[4096];
        while (std::fgets(line, sizeof line, p)) {
            const std::string l = line;
            const size_t colon = l.rfind(": "), unit = l.rfind(" ms of CPU");
            if (l.rfind("shot ", 0) == 0 && colon != std::string::npos && unit != std::string::npos && unit > colon)
                out.push_back(std::atof(l.c_str() + colon + 2));
        }
        if (pclose(p) != 0) out.clear();
        return out;
    };
    std::map<std::string, std::vector<double>> ms;
    for (const std::string& name : order) {
        const auto shots = shotTimes(name);
        const size_t want = name == "questions" ? size_t(kMany) : 1;
        if (shots.size() != want) {
            std::fprintf(stderr, "a run (%s) failed or printed %zu pictures (in %s)\n", name.c_str(), shots.size(),
                         dir.c_str());
            return 1;
        }
        // Of the pictures of every frame, the first draws the whole frame: it is left out.
        double warm = 0;
        for (size_t i = 1; i < shots.size(); ++i) warm += shots[i];
        ms[name].push_back(shots.size() > 1 ? warm / double(shots.size() - 1) : shots[0]);
    }
    std::printf("menu_cold_picture_ms: %.1f (goal 60)\n", median(ms["menu"]));
    std::printf("question_cold_picture_ms: %.1f (goal 60)\n", median(ms["question"]));
    std::printf("question_picture_ms: %.1f (goal 60)\n", median(ms["questions"]));
    std::error_code ec;
    if (!std::getenv("ZV_BENCH_KEEP")) fs::remove_all(dir, ec);
    return 0;
}
