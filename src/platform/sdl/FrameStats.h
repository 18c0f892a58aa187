/*
 * Gathers four timings per frame and sums up a run in one line of text. Add appends one entry to
 * each of the four lists, so an index means the same frame in all of them, and Summary relies on
 * their equal length. Reset empties the lists and takes new wall-clock and CPU starting points, so
 * it belongs before the first frame of a run; the lists grow with every Add until then.
 */
#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace orbalune::platform {

// What the frames of a run cost: the work of each frame in milliseconds (logic, listing what
// to draw, painting, presenting; the sleep between frames is not counted), and the process's
// CPU share and peak memory over the run.
class FrameStats {
public:
    void Reset() {
        logic_.clear();
        list_.clear();
        paint_.clear();
        present_.clear();
        stillFrames_ = 0;
        start_ = std::chrono::steady_clock::now();
        cpuStart_ = CpuSeconds();
    }

    // still: the frame matched the last one and was not painted.
    void Add(double logicMs, double listMs, double paintMs, double presentMs, bool still = false) {
        stillFrames_ += still ? 1 : 0;
        logic_.push_back(logicMs);
        list_.push_back(listMs);
        paint_.push_back(paintMs);
        present_.push_back(presentMs);
    }

    [[nodiscard]] std::string Summary() const {
        const std::size_t n = logic_.size();
        if (n == 0) {
            return "no frames";
        }
        std::vector<double> total(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Percentiles of the parts do not add up to the percentile of the whole, so each frame
            // is summed before ranking.
            total[i] = logic_[i] + list_[i] + paint_[i] + present_[i];
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // The CPU time covers all threads of the process, so the share can pass 100%: 3 s of CPU
        // over 2 s of wall time prints 150%.
        const double cpu = CpuSeconds() - cpuStart_;
        std::array<char, 400> line{};
        std::snprintf(
            line.data(), line.size(),
            "%zu frames (%zu unchanged, not painted): work per frame mean %.2f ms, p95 %.2f ms, "
            "max %.2f ms (logic "
            "%.2f, list %.2f, paint %.2f, present %.2f); cpu %.0f%% of one core over %.1f s; peak "
            "memory %.1f MiB",
            n, stillFrames_, Mean(total), Percentile(total, 0.95), Percentile(total, 1.0),
            Mean(logic_), Mean(list_), Mean(paint_), Mean(present_),
            wall > 0.0 ? 100.0 * cpu / wall : 0.0, wall, PeakMiB());
        return line.data();
    }

private:
    static double Mean(const std::vector<double>& v) {
        double sum = 0.0;
        for (const double x : v) {
            sum += x;
        }
        return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
    }
    // Takes a copy because sorting would break the frame order. The nearest rank is used: with 100
    // values and q 0.95, 0.95 * 99 = 94.05 picks index 94, and q 1.0 gives the maximum. The list
    // must not be empty, or size() - 1 wraps round; Summary returns early in that case.
    static double Percentile(std::vector<double> v, double q) {
        std::sort(v.begin(), v.end());
        const auto at =
            static_cast<std::size_t>(std::lround(q * static_cast<double>(v.size() - 1)));
        return v[std::min(at, v.size() - 1)];
    }
    static double CpuSeconds() {
#if defined(__unix__) || defined(__APPLE__)
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
#else
        return 0.0;
#endif
    }
    // This is the high-water mark of the whole process, which Reset does not lower. Outside Linux
    // the line shows 0.0.
    static double PeakMiB() {
#if defined(__linux__)
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): glibc keeps it in a union
        return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
#else
        return 0.0;
#endif
    }

    std::vector<double> logic_;
    std::vector<double> list_;
    std::vector<double> paint_;
    std::vector<double> present_;
    std::size_t stillFrames_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    double cpuStart_ = 0.0;
};

}  // namespace orbalune::platform
