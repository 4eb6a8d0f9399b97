#pragma once
// A console reporter that also keeps every benchmark's figures, so that a program can print
// each one beside its floor and its budget once the run is over.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Figure {
  double real_ns = 0;  // per iteration
  double cpu_ns = 0;   // per iteration, this thread only
  benchmark::UserCounters counters;
};

class FigureReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const std::string& name = run.run_name.function_name;
      // With repetitions the median wins over the single runs.
      if (!median && medians_.count(name)) continue;
      if (median) medians_[name] = true;
      const double to_ns = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
      figures_[name] = {run.GetAdjustedRealTime() * to_ns, run.GetAdjustedCPUTime() * to_ns, run.counters};
    }
  }

  // The figures of the benchmark registered under this function name, or null.
  const Figure* Find(const std::string& name) const {
    const auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
  }

 private:
  std::map<std::string, Figure> figures_;
  std::map<std::string, bool> medians_;
};

// Prints one line of the closing table: the figure, its floor and the budget, and whether
// the figure keeps to it. Returns false when it does not.
inline bool PrintBudget(const char* what, double value, const char* unit, double floor, const char* floorName,
                        double budget, const char* budgetText) {
  const bool kept = value <= budget;
  std::printf("  %-44s %10.3f %-3s  floor %-30s %10.3f %-3s  budget %-12s %s\n", what, value, unit, floorName, floor,
              unit, budgetText, kept ? "kept" : "MISSED");
  return kept;
}

}  // namespace bench
