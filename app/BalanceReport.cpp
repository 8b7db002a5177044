// Runs many whole matches of match-runner as separate processes spread over the cores, and writes
// a JSON file with every match's summary and the per-map aggregates, and an HTML page of them.
// Usage: balance-report --out DIR [--matches N] [--maps 2,3,4] [--seed S] [--match-time T]
//        [--jobs J] [--set Member=value[,value]]... [--content DIR]
//        balance-report --out DIR --merge A.json B.json...
//        balance-report --out DIR --compare A.json B.json
// A match process that crashes or fails is reported with its seed and command line; the report
// covers the others and the exit code is 3 (1 when no match could be played).

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/BalanceCompare.h"
#include "app/BalancePage.h"
#include "app/BalanceSettings.h"
#include "app/BalanceStats.h"
#include "app/ToolCommandLine.h"
#include "app/ToolInputs.h"
#include "engine/core/Json.h"

// POSIX leaves this declaration to the program. Spawn passes it on, so a match process inherits
// this tool's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The command line's values with their defaults. A non-empty compare or merge selects that mode in
// Run; otherwise matches are played.
struct Arguments {
    int matches = 12;
    std::vector<int> maps{2, 3, 4};
    uint64_t seed = 1;
    // Unset means that no --match-time is passed on, which leaves the length to the runner.
    std::optional<int> matchTime;
    // hardware_concurrency may return 0 when the count is unknown, and at least one worker is
    // needed.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::string> balance;
    std::string out;
    std::string runner;
    std::vector<std::string> merge;
    std::vector<std::string> compare;
};

void AddOptions(CLI::App& app, Arguments& arguments) {
    app.add_option("--out", arguments.out, "Folder to write balance-report.json and balance-report.html into")
        ->required();
    app.add_option("--matches", arguments.matches, "Matches to run in all, spread over the maps")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--maps", arguments.maps, "Maps to play, in turn")
        ->delimiter(',')
        ->check(CLI::Range(2, 4));
    app.add_option("--seed", arguments.seed, "Seed of the first match; the next ones count up")
        ->check(CLI::Validator(CheckNonNegativeInteger, "SEED"));
    app.add_option("--match-time", arguments.matchTime,
                   "Seconds a match lasts (default: the balance record's)")
        ->check(CLI::Range(1, 3600));
    app.add_option("--jobs", arguments.jobs, "Matches run at once (default: the number of cores)")
        ->check(CLI::Range(1, 1024));
    // Each --set takes exactly one value, so it does not swallow the words after it; further
    // overrides repeat the option.
    app.add_option("--set", arguments.balance, "Override a balance member in every match, e.g. MatchTime=60")
        ->allow_extra_args(false);
    app.add_option("--runner", arguments.runner,
                   "The match-runner program (default: the one beside this tool)");
    // The option is kept so that --compare can exclude it: giving both is a command line error.
    CLI::Option* merge =
        app.add_option("--merge", arguments.merge, "Merge these reports' matches instead of running any");
    // Exactly two files are required, which lets Compare index 0 and 1 without a check.
    app.add_option("--compare", arguments.compare,
                   "Compare two reports map by map instead of running any (writes balance-compare.*)")
        ->expected(2)
        ->excludes(merge);
}

// Quotes a word for a POSIX shell so a printed command line can be pasted back. Words made only of
// the listed characters stay bare; an empty word has to become '' or it would vanish from the
// line.
std::string Quote(const std::string& word) {
    if (!word.empty() &&
        word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                               "_-+=.,/:") == std::string::npos)
        return word;
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string CommandLine(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) line += (line.empty() ? "" : " ") + Quote(word);
    return line;
}

// A file that cannot be opened yields an empty string, so a match whose process never wrote any
// output needs no special case.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Trailing newlines are skipped first, so "a\nb\n\n" gives "b"; text that is empty or only
// newlines gives "".
std::string LastLine(const std::string& text) {
    const size_t end = text.find_last_not_of("\n");
    if (end == std::string::npos) return "";
    const size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// One match: the runner's process with its output in files of the match's own scratch folder.
class MatchJob {
public:
    MatchJob(const Arguments& arguments, const fs::path& content, const fs::path& scratch, int index)
        : _scratch(scratch / std::to_string(index)) {
        // Maps take turns by index and seeds count up with it: with maps 2, 3, 4 and seed 1, index
        // 4 plays map 3 with seed 5. Both depend on the index alone, not on which worker runs the
        // job.
        _map = arguments.maps[static_cast<size_t>(index) % arguments.maps.size()];
        _seed = arguments.seed + static_cast<uint64_t>(index);
        _words = {arguments.runner, "0",
                  "--map",          std::to_string(_map),
                  "--matches",      "1",
                  "--seed",         std::to_string(_seed),
                  "--content",      content.string()};
        if (arguments.matchTime)
            _words.insert(_words.end(), {"--match-time", std::to_string(*arguments.matchTime)});
        for (const std::string& setting : arguments.balance) _words.insert(_words.end(), {"--set", setting});
    }

    // Plays the match and returns its JSON record, which holds either a summary or a failure, not
    // both. Problems with the process or its output become a failure, so one bad match does not
    // stop the others.
    engine::Json Run() {
        fs::create_directories(_scratch);
        // The data folder is added to a copy only: it lies in the scratch folder that is deleted
        // below, so the recorded command must not name it.
        std::vector<std::string> words = _words;
        words.insert(words.end(), {"--data-dir", (_scratch / "data").string()});
        engine::Json match = {{"seed", _seed}, {"map", _map}, {"command", CommandLine(_words)}};
        const int status = Spawn(words);
        // Both files have to be read before the scratch folder is removed.
        const std::string output = ReadFile(_scratch / "out");
        const std::string errors = LastLine(ReadFile(_scratch / "err"));
        fs::remove_all(_scratch);
        if (status < 0) return Failed(match, "could not start " + _words.front());
        // Has to come before the exit code check, since WEXITSTATUS means something only for a
        // process that ended normally.
        if (WIFSIGNALED(status))
            return Failed(match, std::string("crashed: ") + strsignal(WTERMSIG(status)) +
                                     (errors.empty() ? "" : " (" + errors + ")"));
        if (WEXITSTATUS(status) != 0)
            return Failed(
                match, "exit " + std::to_string(WEXITSTATUS(status)) + (errors.empty() ? "" : ": " + errors));
        // The runner's last output line is taken as the summary, so earlier lines do no harm. With
        // exceptions turned off, bad JSON comes back as a discarded value and is handled below.
        const engine::Json summary = engine::Json::parse(LastLine(output), nullptr, false);
        if (summary.is_discarded() || !summary.is_object()) return Failed(match, "no summary in the output");
        match["summary"] = summary;
        return match;
    }

private:
    // Takes the record by value and adds the failure, so seed, map and command stay with it for
    // the rerun message.
    static engine::Json Failed(engine::Json match, const std::string& failure) {
        match["failure"] = failure;
        return match;
    }

    // The exit status of the finished process, or -1 when it could not be started.
    int Spawn(const std::vector<std::string>& words) const {
        // The pointers borrow from words, which outlives the call. The cast is needed because
        // posix_spawn takes char* elements, and the list must end with a null pointer.
        std::vector<char*> argv;
        for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string out = (_scratch / "out").string();
        const std::string err = (_scratch / "err").string();
        // Descriptors 1 and 2 go to files rather than pipes, so nobody has to read while the match
        // runs and the child cannot block on a full pipe.
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        // posix_spawn does not search PATH, so the runner must be given as a path. It returns an
        // error number, 0 on success, instead of setting errno.
        const int started = posix_spawn(&pid, argv.front(), &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (started != 0) return -1;
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so it is repeated in that
        // case.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // This is the raw wait status, to be read with the W macros: on Linux, exit code 3 arrives
        // as 768.
        return status;
    }

    fs::path _scratch;
    int _map = 0;
    uint64_t _seed = 0;
    std::vector<std::string> _words;
};

// "done/total, rate, time left" on one terminal line, rewritten as matches finish.
class Progress {
public:
    explicit Progress(int total) : _total(total), _start(std::chrono::steady_clock::now()) {}

    void Done() {
        // Workers call Done concurrently. The lock covers both the count and the printing, so
        // lines neither mix nor appear out of order.
        const std::lock_guard lock(_mutex);
        ++_done;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
        const double rate = seconds > 0 ? _done / seconds : 0.0;
        // Assumes the average pace so far goes on: 10 of 40 matches in 5 s is 2.0/s, which leaves
        // 30 / 2 = 15 s.
        const double left = rate > 0 ? (_total - _done) / rate : 0.0;
        char line[128];
        // The carriage return goes back to the start of the line, and the trailing spaces cover
        // leftovers of a longer previous text.
        std::snprintf(line, sizeof(line), "\rbalance-report: %d/%d matches, %.1f/s, %.0f s left   ", _done,
                      _total, rate, left);
        std::cerr << line << (_done == _total ? "\n" : "") << std::flush;
    }

private:
    std::mutex _mutex;
    int _total;
    int _done = 0;
    std::chrono::steady_clock::time_point _start;
};

engine::Json RunMatches(const Arguments& arguments, const fs::path& content) {
    // The process id keeps tools running at the same time out of each other's scratch files.
    const fs::path scratch = fs::temp_directory_path() / ("balance-report-" + std::to_string(::getpid()));
    // Sized before the threads start and never resized, so each worker writes its own element
    // without a lock, and the results stay in index order whichever match ends first.
    std::vector<engine::Json> matches(static_cast<size_t>(arguments.matches));
    std::atomic<int> next{0};
    Progress progress(arguments.matches);
    std::vector<std::thread> workers;
    // More workers than matches would find nothing to do.
    for (int job = 0; job < std::min(arguments.jobs, arguments.matches); ++job) {
        workers.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker. A free worker takes the
            // next one, so long matches do not hold up the rest.
            for (int index = next++; index < arguments.matches; index = next++) {
                matches[static_cast<size_t>(index)] = MatchJob(arguments, content, scratch, index).Run();
                progress.Done();
            }
        });
    }
    // The workers use this function's locals by reference, so all must end before the scratch
    // folder is removed and matches is read.
    for (std::thread& worker : workers) worker.join();
    fs::remove_all(scratch);
    return engine::Json(matches);
}

// A report written by this tool, or a ToolError naming the file and what is wrong with it.
engine::Json ReadReport(const std::string& option, const std::string& file) {
    std::error_code error;
    // The overload with an error code reports an unreadable path as false instead of throwing, so
    // the message can name the option and the file.
    if (!fs::is_regular_file(file, error)) throw ToolError(option + " " + file + ": no such file");
    const engine::Json report = engine::Json::parse(ReadFile(file), nullptr, false);
    if (report.is_discarded() || !report.is_object() || !report.contains("matches") ||
        !report["matches"].is_array())
        throw ToolError(option + " " + file + ": not a balance report");
    for (const engine::Json& match : report["matches"]) {
        if (!match.is_object() || !match.contains("map") || !match["map"].is_number_integer() ||
            (match.contains("summary") && !match["summary"].is_object()))
            throw ToolError(option + " " + file + ": not a balance report (a match without its map)");
        // The page and the rerun messages read both members as strings, so they are checked before
        // anything uses the report.
        if (match.contains("failure") &&
            !(match["failure"].is_string() && match.value("command", engine::Json()).is_string()))
            throw ToolError(option + " " + file +
                            ": not a balance report (a failed match without its failure and command)");
    }
    // A member of the wrong kind is found by reading the report as the page does, while the file
    // can still be named.
    try {
        // The maps are aggregated anew rather than taken from the file, as Compare and Run do too.
        // The page built here is thrown away; only its exceptions matter.
        engine::Json trial = {{"matches", report["matches"]}};
        trial["maps"] = AggregateMatches(trial["matches"]);
        BalancePage(trial);
    } catch (const engine::Json::exception& problem) {
        throw ToolError(option + " " + file + ": not a balance report (" + problem.what() + ")");
    }
    return report;
}

engine::Json MergeMatches(const std::vector<std::string>& files) {
    engine::Json matches = engine::Json::array();
    for (const std::string& file : files) {
        const engine::Json report = ReadReport("--merge", file);
        // Matches keep the order of the files and are not checked for duplicates, so a file given
        // twice counts twice.
        for (const engine::Json& match : report["matches"]) matches.push_back(match);
    }
    return matches;
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    // Text may still sit in the buffer, so a full disk can show up only at the flush. A file that
    // failed to open is caught here as well.
    if (!out.flush()) throw ToolError("--out: cannot write " + path.string());
}

fs::path OutFolder(const std::string& out) {
    std::error_code error;
    fs::create_directories(out, error);
    // Checks the result rather than the return value, because create_directories returns false for
    // a folder that already exists.
    if (!fs::is_directory(out)) throw ToolError("--out " + out + ": cannot create the folder");
    return out;
}

std::string Signed(double value, int decimals) {
    char text[32];
    // The + flag prints the sign of positive values too: 2.5 becomes "+2.5" and 0 becomes "+0.0".
    std::snprintf(text, sizeof(text), "%+.*f", decimals, value);
    return text;
}

// One terminal line per map: the win rate and the kills per minute of A and B, and whether they
// differ significantly.
void PrintComparison(const engine::Json& comparison) {
    for (const auto& [map, rows] : comparison.items()) {
        std::cout << "map " << map;
        for (const char* figure : {"win", "killsPerMinute", "playerKills"}) {
            // Skips a figure that a side has no value for, since the conversions to double below
            // need numbers.
            if (!rows.contains(figure) || !rows[figure]["a"].is_number() || !rows[figure]["b"].is_number())
                continue;
            const engine::Json& row = rows[figure];
            // Rates are stored as fractions and printed as percentages, so a win rate of 0.3 shows
            // as 30.0; other figures are printed as they are.
            const double scale = row["test"] == "two-proportion z" ? 100.0 : 1.0;
            char text[160];
            // p is cut, not rounded, to six characters: 0.073638 shows as 0.0736. The temporary
            // strings behind the c_str calls live until this statement ends.
            std::snprintf(
                text, sizeof(text), "  %s %.1f -> %.1f (%s, p %s%s)", figure, row["a"].get<double>() * scale,
                row["b"].get<double>() * scale, Signed(row["difference"].get<double>() * scale, 1).c_str(),
                row["p"].is_number() ? std::to_string(row["p"].get<double>()).substr(0, 6).c_str() : "–",
                row["significant"].get<bool>() ? ", significant" : "");
            std::cout << text;
        }
        std::cout << "\n";
    }
}

// Returns 0 whether or not the reports differ; the exit code speaks only of the comparison having
// been made. Differing maps throw before any result file is written.
int Compare(const Arguments& arguments) {
    const fs::path out = OutFolder(arguments.out);
    const std::string& nameA = arguments.compare[0];
    const std::string& nameB = arguments.compare[1];
    const engine::Json a = ReadReport("--compare", nameA);
    const engine::Json b = ReadReport("--compare", nameB);
    engine::Json comparison = {
        {"a", {{"file", nameA}, {"settings", a.value("settings", engine::Json::object())}}},
        {"b", {{"file", nameB}, {"settings", b.value("settings", engine::Json::object())}}},
        {"maps", CompareReports(a, nameA, b, nameB)}};
    // ComparePage needs the win intervals under "maps", so copies get freshly computed aggregates
    // while the reports as read stay unchanged.
    engine::Json withMapsA = a, withMapsB = b;
    withMapsA["maps"] = AggregateMatches(a["matches"]);
    withMapsB["maps"] = AggregateMatches(b["matches"]);
    Write(out / "balance-compare.json", comparison.dump(1));
    Write(out / "balance-compare.html", ComparePage(comparison["maps"], withMapsA, nameA, withMapsB, nameB));
    PrintComparison(comparison["maps"]);
    std::cout << "balance-report: compared " << nameA << " with " << nameB << "; wrote "
              << (out / "balance-compare.html").string() << "\n";
    return 0;
}

// Takes the arguments by value because the runner's path is filled in here when none was given.
int Run(const ToolCommandLine& commandLine, Arguments arguments) {
    if (!arguments.compare.empty()) return Compare(arguments);
    // Done before any match is played or file is read, so a wrong folder shows at once and not
    // after a long run.
    const fs::path out = OutFolder(arguments.out);
    engine::Json report;
    if (!arguments.merge.empty()) {
        report["matches"] = MergeMatches(arguments.merge);
    } else {
        // A bad override is refused here, before any match runs. The content folder goes into the
        // command lines absolute, so each reruns from anywhere.
        report["settings"] = ParseBalanceSettings(arguments.balance);
        ApplyBalanceSettings(arguments.balance);
        // On Linux this link names the running program itself, so the runner is found beside it
        // whatever the current folder is.
        if (arguments.runner.empty())
            arguments.runner = (fs::read_symlink("/proc/self/exe").parent_path() / "match-runner").string();
        // Checked once up front; otherwise every match would be reported as one that could not
        // start.
        if (::access(arguments.runner.c_str(), X_OK) != 0)
            throw ToolError("--runner " + arguments.runner + ": not a program that can be run");
        report["matches"] = RunMatches(arguments, fs::absolute(commandLine.ContentFolder()));
    }
    // Both branches leave only the matches, so a merge gets its aggregates from the joined list
    // and not from those stored in the files.
    report["maps"] = AggregateMatches(report["matches"]);
    Write(out / "balance-report.json", report.dump(1));
    Write(out / "balance-report.html", BalancePage(report));
    int failed = 0;
    // Failures that came in through --merge are listed and counted as well, so merging reports
    // with failed matches also ends with exit code 3.
    for (const engine::Json& match : report["matches"]) {
        if (!match.contains("failure")) continue;
        ++failed;
        std::cerr << "balance-report: seed " << match["seed"] << " on map " << match["map"] << " failed ("
                  << match["failure"].get<std::string>()
                  << "); rerun: " << match["command"].get<std::string>() << "\n";
    }
    const int played = static_cast<int>(report["matches"].size()) - failed;
    std::cout << "balance-report: " << played << " matches, " << failed << " failed; wrote "
              << (out / "balance-report.html").string() << "\n";
    // The files are already written by now, so the failed matches can be looked up even when
    // nothing was played.
    if (played == 0) return commandLine.Fail("no match could be played");
    return failed > 0 ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    ToolCommandLine commandLine("balance-report",
                                "Runs many matches as separate processes and writes a balance report.");
    Arguments arguments;
    AddOptions(commandLine.Options(), arguments);
    commandLine.AddContentOption();
    // A value here means the program should end at once with that exit code.
    if (const auto exit = commandLine.Parse(argc, argv)) return *exit;
    // Errors such as a ToolError from a bad option or file end up here and become a message and a
    // failing exit code.
    try {
        return Run(commandLine, arguments);
    } catch (const std::exception& error) {
        return commandLine.Fail(error.what());
    }
}
