// panel runtime --lang=c|pascal [-o DIR]: writes the form runtime's sources,
// which are built into panel, for a host program to compile with the field
// data of panel generate --fields=form.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "emit/dos_text_output.h"
#include "emit/string_byte_sink.h"
#include "runtime/runtime_files.h"
#include "system/file_io.h"
#include "system/output_file.h"
#include "programs/panel/command.h"
#include "programs/panel/diagnostics.h"

namespace panel {

namespace {

struct runtime_options {
  std::string language;
  std::string folder = ".";
  bool lf = false;
};

// The file `name` in `folder`, as messages name it too.
std::string path_in(const std::string& folder, const char* name) {
  if (folder.empty() || folder == ".") return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The bytes of `file` with the line ends asked for.
std::string with_line_ends(const runtime_file& file, bool lf) {
  string_byte_sink text;
  dos_text_output out(text, lf ? line_ends::lf : line_ends::crlf);
  out.put(file.text);
  out.flush();  // into a string: cannot fail
  return text.text;
}

// Every file of the runtime is prepared and written before any is put in
// place, so that a folder that cannot take them all gets none of them.
int write_runtime(const runtime_options& options) {
  fail_writes_instead_of_dying();
  std::span<const runtime_file> files = runtime_files(options.language);
  std::vector<std::unique_ptr<output_file>> outputs;
  std::vector<std::string> paths;
  for (const runtime_file& file : files) {
    std::string path = path_in(options.folder, file.name);
    auto output = std::make_unique<output_file>();
    // A file that holds these bytes already keeps its time, so that what
    // is compiled from it is not compiled again.
    output->leave_alone_when_same();
    output_preparation prepared = output->prepare(path.c_str(), {});
    if (prepared.opening != output_opening::ready)
      return report_error(path, "cannot be created: " + std::string(std::strerror(prepared.error)));
    std::string bytes = with_line_ends(file, options.lf);
    if (!output->sink().write(bytes.data(), bytes.size())) {
      commit_output(*output, path);  // says why, and leaves the file as it was
      return exit_failed;
    }
    outputs.push_back(std::move(output));
    paths.push_back(path);
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!commit_output(*outputs[i], paths[i])) return exit_failed;
  }
  return exit_ok;
}

}  // namespace

command_runner declare_runtime(CLI::App& app) {
  auto options = std::make_shared<runtime_options>();
  app.footer(
      "Writes the sources of the form runtime, which lets the user fill in the fields that panel\n"
      "generate --fields=form declares, each taking what its mask allows. C: panelform.h and\n"
      "panelform.c (C89, with the DOS console calls gotoxy, cputs, putch and getch), and\n"
      "panelconio.h and panelconio.c, those calls for POSIX terminals. Pascal: the unit\n"
      "panelform.pas (Free Pascal -Mtp and Turbo Pascal 7, with Crt). A file that holds the same\n"
      "bytes already is left alone. Silent on success. Exit status: 0 when the files were\n"
      "written, 1 when they were not, 2 for a usage error.");
  app.add_option("--lang", options->language, "the language of the runtime")
      ->required()
      ->check(CLI::IsMember({"c", "pascal"}));
  app.add_option("-o,--output", options->folder, "write the files into DIR (default: the current folder)")
      ->type_name("DIR");
  app.add_flag("--lf", options->lf, "end lines with a bare line feed instead of CR LF");
  return [options] { return write_runtime(*options); };
}

}  // namespace panel
