/*
 * Renders balance reports as HTML text with inline SVG charts. BalancePage shows one report and
 * ComparePage sets two side by side; both open the document with Head, stream their tables, gather
 * bars and per-match series on the way, and draw them at the end through BarChart and Histogram.
 * Both read per-map aggregates from a report's "maps" member, so it must be filled in before the
 * call. Free text such as names, settings and failures passes through Escape, and missing numbers
 * show as a dash.
 */
#include "app/BalancePage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "app/BalanceStats.h"

namespace {

// Works one character at a time, so the & of an entity just written is not escaped again. The
// callers here put the result into element text.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Number(const engine::Json& value, int decimals = 2) {
    // Null marks a figure that has no value, for instance a mean over no matches; it shows as a
    // dash rather than as 0.
    if (!value.is_number()) return "–";
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value.get<double>());
    return text;
}

std::string Percent(const engine::Json& rate) {
    // The three members are fractions: rate 0.5, low 0.237 and high 0.763 give "50.0% [23.7,
    // 76.3]".
    return Number(rate["rate"].get<double>() * 100, 1) + "% [" + Number(rate["low"].get<double>() * 100, 1) +
           ", " + Number(rate["high"].get<double>() * 100, 1) + "]";
}

struct Bar {
    std::string Label;
    double Value = 0.0;
    // A negative Low means there is no interval. Zero is a real lower bound and still gets a
    // whisker.
    double Low = -1.0;
    double High = -1.0;
    const char* Colour = "#4a7fb0";
};

const char* const COLOUR_A = "#4a7fb0";
const char* const COLOUR_B = "#d08a2c";

// A bar chart; bars with Low/High get a whisker for their interval.
std::string BarChart(const std::string& title, const std::vector<Bar>& bars, double top) {
    // SVG y grows downwards: the baseline lies at 220 - 30 = 190 and the plot is 170 high, so a
    // value of 0.5 with top 1 is 85 high and starts at y = 105.
    const double width = 560, height = 220, left = 40, bottom = 30, plotHeight = height - bottom - 20;
    std::ostringstream svg;
    svg << "<figure><figcaption>" << Escape(title)
        << "</figcaption><svg xmlns='http://www.w3.org/2000/svg' width='" << width << "' height='" << height
        << "'>";
    svg << "<line x1='" << left << "' y1='" << height - bottom << "' x2='" << width << "' y2='"
        << height - bottom << "' stroke='#444'/>";
    // The label shows the top as passed in, so it has to come before the line that replaces a zero
    // top.
    svg << "<text x='2' y='24' font-size='11'>" << Number(top, top < 10 ? 2 : 0) << "</text>";
    // A histogram without values passes 0, which the bar heights below would divide by.
    if (top <= 0) top = 1;
    // The 520 units right of the margin are shared equally: four bars get slots of 130, each bar
    // 104 wide with 13 free on both sides.
    const double slot = bars.empty() ? 1 : (width - left) / bars.size();
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const double x = left + i * slot;
        // Clamping keeps a bar inside the plot: a value above top is drawn at full height and a
        // negative one with height 0.
        const double h = plotHeight * std::clamp(bar.Value / top, 0.0, 1.0);
        svg << "<rect x='" << x + slot * 0.1 << "' y='" << height - bottom - h << "' width='" << slot * 0.8
            << "' height='" << h << "' fill='" << bar.Colour << "'><title>" << Escape(bar.Label) << ": "
            << Number(bar.Value) << "</title></rect>";
        if (bar.Low >= 0) {
            const double cx = x + slot / 2;
            svg << "<line x1='" << cx << "' x2='" << cx << "' y1='"
                << height - bottom - plotHeight * bar.Low / top << "' y2='"
                << height - bottom - plotHeight * bar.High / top << "' stroke='#c33' stroke-width='2'/>";
        }
        svg << "<text x='" << x + slot / 2 << "' y='" << height - bottom + 14
            << "' font-size='10' text-anchor='middle'>" << Escape(bar.Label) << "</text>";
    }
    svg << "</svg></figure>";
    return svg.str();
}

// Counts of whole-number values, every value between the least and the greatest shown.
std::string Histogram(const std::string& title, const std::vector<double>& values, double bucket,
                      const char* colour = COLOUR_A) {
    std::map<long, int> counts;
    // floor, not the cast alone, keeps negative values in their own bucket: with bucket 0.5, -0.2
    // goes to key -1 and 0.2 to key 0, where truncation would put both at 0.
    for (const double value : values) ++counts[static_cast<long>(std::floor(value / bucket))];
    std::vector<Bar> bars;
    int most = 0;
    // begin and rbegin must not be read on an empty map; without values the chart has axes and no
    // bars.
    if (!counts.empty()) {
        // Walks the keys by number rather than the map's entries, so gaps show as empty bars:
        // values -2 and 1 give four bars, -2 to 1.
        for (long key = counts.begin()->first; key <= counts.rbegin()->first; ++key) {
            const int count = counts.count(key) ? counts[key] : 0;
            // A bucket is labelled with its lower edge: a KD of 0.7 with bucket 0.5 has key 1 and
            // label 0.5.
            bars.push_back({bucket == 1 ? std::to_string(key) : Number(key * bucket, 1), double(count), -1.0,
                            -1.0, colour});
            most = std::max(most, count);
        }
    }
    return BarChart(title, bars, most);
}

const char* const STYLE =
    "<style>body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}"
    "td,th{border:1px solid #bbb;padding:4px 8px;text-align:right}figure{display:inline-block}"
    ".sig{font-weight:bold;color:#a00}</style>";

// Leaves body and html open; each page function writes the closing tags as its last step.
std::string Head(const std::string& title) {
    return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + Escape(title) + "</title>" + STYLE +
           "</head><body><h1>" + Escape(title) + "</h1>";
}

std::string Settings(const engine::Json& report) {
    // A report without the member and one with an empty object read the same on the page.
    if (!report.contains("settings") || report["settings"].empty()) return "none";
    return "<code>" + Escape(report["settings"].dump()) + "</code>";
}

// Per played match: the score difference and, when reported, the player's KD.
void MatchSeries(const engine::Json& report, std::vector<double>& differences, std::vector<double>& kds) {
    // Appends to both vectors without clearing them. They can end up with different lengths, since
    // a match without a KD adds only its score difference, so entries must not be paired by index.
    for (const engine::Json& match : report["matches"]) {
        if (!match.contains("summary")) continue;
        const auto figures = MatchFigures(match["summary"]);
        // at throws when the figure is absent, so MatchFigures has to yield a score difference for
        // every summary.
        differences.push_back(figures.at("scoreDifference"));
        if (const auto kd = figures.find("kd"); kd != figures.end()) kds.push_back(kd->second);
    }
}

// One figure of the comparison: "two-proportion z" rows are rates shown as percentages.
std::string CompareRow(const std::string& name, const engine::Json& row) {
    const bool rate = row["test"] == "two-proportion z";
    const auto shown = [rate](const engine::Json& value) {
        // The difference of two rates is scaled as well, so 0.3 to 0.7 shows 30.0%, 70.0% and a
        // difference of 40.0%, meaning percentage points. A null takes the other branch and
        // becomes a dash.
        return rate && value.is_number() ? Number(value.get<double>() * 100, 1) + "%" : Number(value);
    };
    const bool significant = row["significant"].get<bool>();
    std::ostringstream html;
    html << "<tr><td style='text-align:left'>" << Escape(name) << "</td><td>" << shown(row["a"])
         << "</td><td>" << shown(row["b"]) << "</td><td>" << shown(row["difference"]) << "</td><td>"
         << Escape(row["test"].get<std::string>()) << "</td><td>" << Number(row["p"], 4) << "</td><td"
         << (significant ? " class='sig'>yes" : ">no") << "</td></tr>";
    return html.str();
}

}  // namespace

std::string BalancePage(const engine::Json& report) {
    const engine::Json& maps = report["maps"];
    std::ostringstream page;
    page << Head("Balance report");
    page << "<p>" << report["matches"].size() << " matches, balance overrides: " << Settings(report)
         << ". Rates are the player's side's, with 95% Wilson intervals; match seconds as played.</p>";
    page << "<table><tr><th>map</th><th>matches</th><th>failed</th><th>win</th><th>loss</th><th>draw</th>"
            "<th>kills (player's side)</th><th>kills (enemies)</th><th>kills per minute</th>"
            "<th>player kills</th><th>player deaths</th><th>KD</th><th>SH</th><th>match s</th>"
            "<th>barrels set off</th></tr>";
    std::vector<Bar> winRates;
    for (const auto& [map, row] : maps.items()) {
        page << "<tr><td>" << Escape(map) << "</td><td>" << row["matches"] << "</td><td>" << row["failed"]
             << "</td><td>" << Percent(row["win"]) << "</td><td>" << Percent(row["loss"]) << "</td><td>"
             << Percent(row["draw"]) << "</td><td>" << Number(row["commandosKills"]) << "</td><td>"
             << Number(row["enemiesKills"]) << "</td><td>" << Number(row["killsPerMinute"]) << "</td><td>"
             << Number(row["playerKills"]) << "</td><td>" << Number(row["playerDeaths"]) << "</td><td>"
             << Number(row["kd"]) << "</td><td>" << Number(row["sh"]) << "</td><td>"
             << Number(row["matchSeconds"], 1) << "</td><td>" << Number(row["barrelsSetOff"]) << "</td></tr>";
        // Collected while the table is written, so the chart has its bars in the order of the
        // table's rows.
        winRates.push_back({"map " + map, row["win"]["rate"].get<double>(), row["win"]["low"].get<double>(),
                            row["win"]["high"].get<double>()});
    }
    page << "</table>";
    std::vector<double> differences, kds;
    MatchSeries(report, differences, kds);
    // Win rates use a fixed top of 1.0, so bar heights read as shares of all matches, while a
    // histogram scales to its tallest bucket.
    page << "<h2>Plots</h2>"
         << Histogram("Score difference (player's side − enemies), matches", differences, 1)
         << BarChart("Win rate per map with its 95% interval", winRates, 1.0)
         << Histogram("Player's KD, matches", kds, 0.5);
    std::vector<const engine::Json*> failed;
    for (const engine::Json& match : report["matches"]) {
        // A match without a summary counts as failed, and the table below then reads its failure
        // and command as strings.
        if (!match.contains("summary")) failed.push_back(&match);
    }
    if (!failed.empty()) {
        page << "<h2>Failed "
                "matches</h2><table><tr><th>seed</th><th>map</th><th>failure</th><th>command</th></tr>";
        for (const engine::Json* match : failed) {
            page << "<tr><td>" << (*match)["seed"] << "</td><td>" << (*match)["map"] << "</td><td>"
                 << Escape((*match)["failure"].get<std::string>()) << "</td><td><code>"
                 << Escape((*match)["command"].get<std::string>()) << "</code></td></tr>";
        }
        page << "</table>";
    }
    page << "</body></html>\n";
    return page.str();
}

std::string ComparePage(const engine::Json& comparison, const engine::Json& a, const std::string& nameA,
                        const engine::Json& b, const std::string& nameB) {
    std::ostringstream page;
    page << Head("Balance comparison");
    page << "<p><b style='color:" << COLOUR_A << "'>A</b> = <code>" << Escape(nameA) << "</code> ("
         << a["matches"].size() << " matches, overrides " << Settings(a) << "); <b style='color:" << COLOUR_B
         << "'>B</b> = <code>" << Escape(nameB) << "</code> (" << b["matches"].size()
         << " matches, overrides " << Settings(b)
         << "). Differences are B − A. Rates (the player's side's) are compared with a pooled two-proportion "
            "z-test, per-match figures with Welch's t-test; significant means p &lt; 0.05, two-sided.</p>";
    std::vector<Bar> winRates;
    for (const auto& [map, rows] : comparison.items()) {
        page << "<h2>Map " << Escape(map) << "</h2><p>played: A " << rows["matches"]["a"] << ", B "
             << rows["matches"]["b"]
             << "</p><table><tr><th>figure</th><th>A</th><th>B</th><th>B − A</th><th>test</th><th>p</th>"
                "<th>significant</th></tr>";
        for (const auto& [name, row] : rows.items()) {
            // "matches" holds the two match counts and has no test or p, so CompareRow could not
            // read it.
            if (name != "matches") page << CompareRow(name, row);
        }
        page << "</table>";
        for (const auto& [report, label, colour] :
             {std::tuple{&a, "A", COLOUR_A}, std::tuple{&b, "B", COLOUR_B}}) {
            // The comparison's rows carry no interval, so the win rate and its bounds come from
            // each report's own aggregates. That is why both reports need "maps" for every map
            // compared.
            const engine::Json& win = (*report)["maps"][map]["win"];
            // A and B of one map are added one after the other, so their bars stand next to each
            // other in the chart.
            winRates.push_back({"map " + map + " " + label, win["rate"].get<double>(),
                                win["low"].get<double>(), win["high"].get<double>(), colour});
        }
    }
    // Index 0 is A and 1 is B. The four histograms scale separately, so bar heights compare within
    // one chart, not across A and B.
    std::vector<double> differences[2], kds[2];
    MatchSeries(a, differences[0], kds[0]);
    MatchSeries(b, differences[1], kds[1]);
    page << "<h2>Plots</h2>" << BarChart("Win rate per map, A and B, with 95% intervals", winRates, 1.0)
         << "<br>" << Histogram("Score difference, A", differences[0], 1, COLOUR_A)
         << Histogram("Score difference, B", differences[1], 1, COLOUR_B) << "<br>"
         << Histogram("Player's KD, A", kds[0], 0.5, COLOUR_A)
         << Histogram("Player's KD, B", kds[1], 0.5, COLOUR_B);
    page << "</body></html>\n";
    return page.str();
}
