/*
 * Turns the drawing in a screen file, with the fields of an entry file if one opens, into a
 * generated procedure, and tells the user how that went. generate_classic opens the inputs,
 * prepares the output, loads the grids and has write_output either commit the new text or abandon
 * it. generate_screen_source runs it for the command line, prints the outcome through report and
 * makes an exit status of it.
 */
#include "programs/generate_screen_source.h"

#include <string>
#include <string_view>
#include <utility>

#include "charset/shown_text.h"
#include "emit/dos_text_output.h"
#include "emit/screen_procedure.h"
#include "layout/data_fields.h"
#include "layout/load_layout.h"
#include "system/file_io.h"
#include "system/heap_text.h"
#include "system/output_file.h"

namespace {

// Writes one console message; false if standard output refused it.
bool report(const char* pattern, std::initializer_list<template_arg> args) {
  fd_byte_sink sink(standard_output());
  // The result of flush stands for the whole message, as format's own is not looked at.
  dos_text_output console(sink);
  console.format(pattern, args);
  return console.flush();
}

void close_input(int fd) {
  // Nothing read can be lost by a failed close, so there is nothing to report.
  if (fd >= 0) close_file(fd);
}

void load_grid(layout_grid& grid, int fd) {
  fd_byte_source source(fd);
  load_layout(grid, source);
}

// Writes the procedure and puts it in place; on any failure the output is
// left as it was before the run.
output_commit write_output(output_file& output, const layout_grid& screen, const layout_grid* entry,
                           std::string_view stem, const output_dialect& dialect) {
  dos_text_output out(output.sink());
  // Commit comes last: the procedure must be complete and its last bytes flushed into the sink
  // before the output takes its place. The first step that fails skips the rest.
  if (write_screen_procedure(out, screen, entry, stem, dialect) && out.flush()) return output.commit();
  output.abandon();
  // An empty commit tests as false, which generate_classic turns into cannot_write.
  return {};
}

heap_text name_with(std::string_view stem, std::string_view extension) {
  heap_text name(stem);
  name.append(extension);
  return name;
}

}  // namespace

classic_generation generate_classic(std::string_view stem, const output_dialect& dialect,
                                    const classic_request& request) {
  heap_text screen_name = name_with(stem, ".scr");
  heap_text entry_name = name_with(stem, ".ent");
  heap_text output_name = name_with(stem, dialect.output_extension);

  int screen_fd = open_for_reading(screen_name.c_str());
  // Returns before the output is prepared, so a missing screen leaves an earlier output alone.
  if (screen_fd < 0) return {generation_outcome::cannot_open, std::move(screen_name)};
  // May stay -1, which is no error: the procedure is then written with a null entry grid.
  int entry_fd = open_for_reading(entry_name.c_str());
  output_file output;
  if (request.leave_same) output.leave_alone_when_same();
  if (output.prepare(output_name.c_str(), {screen_fd, entry_fd}) != output_opening::ready) {
    close_input(screen_fd);
    close_input(entry_fd);
    return {generation_outcome::cannot_create, std::move(output_name)};
  }

  layout_grid screen;
  layout_grid entry;
  load_grid(screen, screen_fd);
  if (entry_fd >= 0) {
    load_grid(entry, entry_fd);
    // Works on both grids, so the screen has to be loaded by now.
    isolate_fields(entry, screen);
  }
  // Changes only the name the procedure gets; the three file names still come from the stem.
  std::string_view procedure = request.procedure.empty() ? stem : request.procedure;
  output_commit written =
      write_output(output, screen, entry_fd >= 0 ? &entry : nullptr, procedure, dialect);
  close_input(screen_fd);
  close_input(entry_fd);
  // in_place is set only for a write that was done, so a failed run never claims it.
  return {written ? generation_outcome::written : generation_outcome::cannot_write,
          std::move(output_name), written.done && written.in_place};
}

namespace {

// Adds `bytes` to the heap_text `out`, for cp437::put_shown_text.
void put_into(void* out, const char* bytes, std::size_t size) {
  static_cast<heap_text*>(out)->append(bytes, size);
}

}  // namespace

const char* generation_message(generation_outcome outcome) {
  switch (outcome) {
    case generation_outcome::written: return "%s has been written.\n";
    case generation_outcome::cannot_open: return "Not able to open %s,\n";
    case generation_outcome::cannot_create: return "Not able to create %s,\n";
    case generation_outcome::cannot_write: return "Not able to write %s,\n";
  }
  // Reached only by a value outside the enumeration.
  return "%s\n";
}

int generate_screen_source(int argc, const char* const argv[], const output_dialect& dialect) {
  fail_writes_instead_of_dying();
  if (argc < 2 || argv[1] == nullptr) {
    report("%s\n", {dialect.usage_text});
    return exit_usage;
  }
  classic_generation result = generate_classic(argv[1], dialect, {});
  // A name that holds control characters is shown with them escaped.
  heap_text shown_file;
  cp437::put_shown_text(result.file.view(), put_into, &shown_file);
  bool reported = report(generation_message(result.outcome), {shown_file.view()});
  if (result.in_place) {
    // Standard error, so that standard output says what it always said.
    heap_text note(dialect.program_name);
    note.append(": ");
    note.append(shown_file.view());
    note.append(" was written in place, as its folder takes no new file\n");
    fd_byte_sink(standard_error()).write(note.c_str(), note.size());
  }
  if (result.outcome != generation_outcome::written) return exit_failed;
  // A written file still gives exit_failed when standard output refused the line about it, for
  // instance on a full device.
  return reported ? exit_ok : exit_failed;
}
