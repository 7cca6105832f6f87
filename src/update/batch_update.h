#pragma once
// The batch form of the update utility, for scripts and timers: one update run
// without the screen. Progress lines go to standard output (without the
// display's pauses, counts and imported names), errors to standard error. Its
// options belong to the program, not to the PC stand-in, so they are taken out
// of the command line before the stand-in reads its own.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "update/virus_import.h"

namespace korvane::update {

struct BatchOptions {
  std::optional<std::string> config;  // host path of the configuration file
  std::optional<std::string> list;    // host path of the virus list
  ImportSettings filters;
};

struct BatchArguments {
  std::optional<BatchOptions> batch;  // set when "--batch" was given
  std::vector<std::string> rest;      // every other parameter, the program's name first
  std::string error;                  // a usage error
};

// Takes "--batch" and, when it is there, "--config FILE", "--list FILE", "--all"
// and "--extinct"; without "--batch" those stay for the stand-in, which refuses them.
BatchArguments TakeBatchArguments(int argc, const char* const* argv);

std::string BatchUsage();

// One run: 0 on success, 1 when the run reported an error, ended in a run-time
// error or was given a file on no drive (each file problem one line on `err`,
// naming the file as given), 2 when the configuration file's name does not end
// in ".CFG".
int RunBatch(pc::Machine& machine, const BatchOptions& options, std::FILE* out, std::FILE* err);

}  // namespace korvane::update
