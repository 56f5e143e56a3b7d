// The in-process work of a run on a full screen: 25 rows of 80 characters and
// an entry file with a marked field on every row.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "emit/screen_procedure.h"
#include "layout/data_fields.h"
#include "layout/load_layout.h"

namespace {

// The same screen and entry file that bench/whole-run.sh draws.
std::string full_file(bool entry) {
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    char label[16];
    std::snprintf(label, sizeof label, "Field %02d: ", row);
    std::string line = label;
    if (entry) line += std::string(20, '#');
    line.resize(screen_columns, entry ? ' ' : 'x');
    text += line + "\r\n";
  }
  return text;
}

const std::string screen_file = full_file(false);
const std::string entry_file = full_file(true);

void load(layout_grid& grid, const std::string& bytes) {
  memory_byte_source source(bytes);
  load_layout(grid, source);
}

void load_both_grids(benchmark::State& state) {
  for (auto _ : state) {
    layout_grid screen, entry;
    load(screen, screen_file);
    load(entry, entry_file);
    benchmark::DoNotOptimize(screen);
    benchmark::DoNotOptimize(entry);
  }
  state.SetBytesProcessed(state.iterations() * (screen_file.size() + entry_file.size()));
}
BENCHMARK(load_both_grids);

void isolate(benchmark::State& state) {
  layout_grid screen, loaded;
  load(screen, screen_file);
  load(loaded, entry_file);
  for (auto _ : state) {
    layout_grid entry = loaded;
    isolate_fields(entry, screen);
    benchmark::DoNotOptimize(entry);
  }
}
BENCHMARK(isolate);

// Counts what it is given and keeps none of it.
class counting_sink final : public byte_sink {
 public:
  bool write(const char*, std::size_t size) override {
    written += size;
    return true;
  }
  std::size_t written = 0;
};

void write_procedure(benchmark::State& state, const output_dialect& dialect) {
  layout_grid screen, entry;
  load(screen, screen_file);
  load(entry, entry_file);
  isolate_fields(entry, screen);
  counting_sink sink;
  for (auto _ : state) {
    dos_text_output out(sink);
    write_screen_procedure(out, screen, &entry, "full", dialect);
    out.flush();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sink.written));
}
BENCHMARK_CAPTURE(write_procedure, pascal, pascal_dialect);
BENCHMARK_CAPTURE(write_procedure, c, c_dialect);

}  // namespace
