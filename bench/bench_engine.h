#pragma once
// What every browser benchmark starts with: the engine with the application's
// WebApp, pages served by the layer itself from the benchmark origin (as the
// program serves its own page), and a loop that runs it.

#include <functional>
#include <string>

// The origin the benchmark pages come from; WebApp gives them the page functions.
inline constexpr char kBenchOrigin[] = "https://bench.invalid";

// Starts the engine (the browser named by TARNWICK_BROWSER), also opening the
// browser's debugging port when debuggingPort is not 0; false, with a message
// on standard error, when no browser could be started.
bool StartBenchEngine(int debuggingPort = 0);

// Serves html from the benchmark origin; returns its address.
std::string BenchPageAddress(const std::string& html);

// Runs window messages and the engine until done() or timeoutMs pass.
// Returns done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
