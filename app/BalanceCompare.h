#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

// Whether two balance settings differ, map by map.

struct TestResult {
    double Statistic = 0.0;
    // Two-sided; nothing when the samples are too small to test.
    std::optional<double> P;
};

// Pooled two-proportion z-test of successesA / trialsA against successesB / trialsB.
TestResult TwoProportionZTest(int successesA, int trialsA, int successesB, int trialsB);

// Welch's unequal-variance t-test of the means of two samples.
TestResult WelchTTest(const std::vector<double>& a, const std::vector<double>& b);

// Two reports (each {"matches": [...]}) side by side, keyed by map: the played matches of each
// ("matches": {"a", "b"}), and for the win, loss and draw
// rates (two-proportion z-test) and for every per-match figure (Welch's t-test) the value of A and
// of B, B - A, the test, its statistic and p, and whether p < 0.05. Throws ToolError naming B's
// file (`nameB`) when its maps are not A's (`nameA`).
engine::Json CompareReports(const engine::Json& a, const std::string& nameA, const engine::Json& b,
                            const std::string& nameB);
