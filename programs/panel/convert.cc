// panel convert --to=cp437|utf-8 FILE...: drawings turned from one encoding
// into the other, each replaced as a whole or left as it was.
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "charset/cp437.h"
#include "charset/utf8_input.h"
#include "inspect/drawing_input.h"
#include "layout/layout_grid.h"
#include "system/file_io.h"
#include "system/output_file.h"
#include "programs/panel/command.h"
#include "programs/panel/diagnostics.h"

namespace panel {

namespace {

constexpr const char* command_name = "panel convert";
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

struct convert_options {
  std::string to;
  std::string output;
  bool bom = false;
  std::vector<std::string> files;
};

// A file opened and read whole; `fd` stays open until the new bytes are in
// place, so that -o cannot name it.
struct read_file {
  int fd = -1;
  std::string bytes;
  ~read_file() {
    if (fd >= 0) close_file(fd);
  }
};

// Opens and reads the regular file `path`; says why and returns false when
// it cannot.
bool read_whole(const std::string& path, read_file& file) {
  reading_kind kind = reading_kind::file;
  file.fd = open_for_reading(path.c_str(), kind);
  if (file.fd < 0) {
    report_error(path, std::string("cannot be opened: ") + std::strerror(errno));
    return false;
  }
  // A FIFO or a device has no place to put the converted bytes back.
  if (kind != reading_kind::file) {
    report_error(path, "cannot be converted: it is not a regular file");
    return false;
  }
  char buffer[65536];
  for (;;) {
    long long got = read_at(file.fd, static_cast<long long>(file.bytes.size()), buffer, sizeof buffer);
    if (got < 0) {
      report_error(path, std::string("cannot be read: ") + std::strerror(errno));
      return false;
    }
    if (got == 0) return true;
    file.bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// The place of the byte at `at` of the UTF-8 `text`: columns count
// characters, and a byte-order mark counts none.
inspect::file_position utf8_place(std::string_view text, std::size_t at) {
  inspect::file_position place{1, 1};
  std::size_t i = text.starts_with(byte_order_mark) ? byte_order_mark.size() : 0;
  for (; i < at; ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      ++place.line;
      place.column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++place.column;  // a character begins at every byte but a continuation byte
    }
  }
  return place;
}

// The code page 437 form of the UTF-8 `text`: empty after naming, at its
// place, every character that has none. `failed` tells the two apart, as an
// empty file converts to nothing.
std::string to_cp437(const std::string& path, std::string_view text, bool& failed) {
  std::vector<cp437::utf8_conversion> problems = cp437::utf8_problems(text, layout_can_hold);
  failed = !problems.empty();
  for (const cp437::utf8_conversion& p : problems) {
    std::size_t length = cp437::decode_utf8(text.substr(p.at)).length;
    report_error(place_in(path, utf8_place(text, p.at)),
                 inspect::conversion_error(p, text.substr(p.at, length)));
  }
  if (failed) {
    std::size_t count = problems.size();
    report_note(path, "nothing was written: " + std::to_string(count) +
                          (count == 1 ? " character has" : " characters have") +
                          " no place in a code page 437 drawing");
    return "";
  }
  return cp437::from_utf8(text, layout_can_hold).bytes;
}

// The UTF-8 form of the code page 437 `bytes`: each byte above 0x7F becomes
// its glyph; the others, line ends among them, stay as they are, as the
// UTF-8 reading takes them back.
std::string to_utf8(std::string_view bytes, bool bom) {
  std::string text = bom ? std::string(byte_order_mark) : std::string();
  for (char c : bytes) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80)
      text += c;
    else
      text += cp437::glyph_utf8(byte);
  }
  return text;
}

// Writes `bytes` as a whole to `path`, which is the input itself when
// converting in place; returns the exit status.
int write_whole(const std::string& path, std::string_view bytes, read_file& input, bool in_place) {
  output_file file;
  output_preparation prepared =
      in_place ? file.prepare(path.c_str(), {}) : file.prepare(path.c_str(), {input.fd});
  // Its bytes are all read and it is told from the output: closed now, as
  // Windows replaces no file that is held open.
  close_file(input.fd);
  input.fd = -1;
  if (prepared == output_opening::same_as_input)
    return report_error(path, "is the file being converted; leave out -o to convert it in place");
  if (prepared == output_opening::cannot_create)
    return report_error(path, std::string("cannot be created: ") + std::strerror(prepared.error));
  file.sink().write(bytes.data(), bytes.size());  // a failed write fails the commit
  return commit_output(file, path) ? exit_ok : exit_failed;
}

// Converts one file, to `output` or in place when that is empty; returns
// the exit status.
int convert_one(const std::string& path, const convert_options& options) {
  read_file input;
  if (!read_whole(path, input)) return exit_usage;
  bool is_utf8 = cp437::is_utf8_text(input.bytes);
  std::string converted;
  if (options.to == "utf-8") {
    // A UTF-8 file keeps its byte-order mark, and gets one when --bom asks.
    converted = !is_utf8 ? to_utf8(input.bytes, options.bom)
                : options.bom && !input.bytes.starts_with(byte_order_mark)
                    ? std::string(byte_order_mark) + input.bytes
                    : input.bytes;
  } else if (is_utf8) {
    bool failed = false;
    converted = to_cp437(path, input.bytes, failed);
    if (failed) return exit_failed;
  } else {
    converted = input.bytes;
  }
  // What is already in the wanted encoding stays untouched, its time too;
  // -o gets a copy.
  if (options.output.empty() && converted == input.bytes) return exit_ok;
  bool in_place = options.output.empty();
  return write_whole(in_place ? path : options.output, converted, input, in_place);
}

int convert(const convert_options& options) {
  fail_writes_instead_of_dying();
  if (!options.output.empty() && options.files.size() != 1)
    return report_usage_error(command_name, "-o FILE takes one file to convert, not " +
                                                std::to_string(options.files.size()));
  if (options.bom && options.to != "utf-8")
    return report_usage_error(command_name, "--bom goes with --to=utf-8 only");
  int status = exit_ok;
  for (const std::string& path : options.files) {
    int one = convert_one(path, options);
    if (one > status) status = one;
  }
  return status;
}

}  // namespace

command_runner declare_convert(CLI::App& app) {
  auto options = std::make_shared<convert_options>();
  app.footer(
      "Replaces each FILE with its conversion, or leaves it as it was: the new bytes take its\n"
      "place only once all of them are written. Line ends stay as they are (CR LF or LF). To\n"
      "code page 437, a byte-order mark is dropped, and every character that has no code page\n"
      "437 form, or whose byte a text file acts on (a tab's, a line end's), is named at\n"
      "FILE:LINE:COLUMN, columns counted in characters; then nothing is written. To UTF-8, each\n"
      "byte above 0x7F becomes the character a DOS screen shows for it. A file is UTF-8 when it\n"
      "is valid UTF-8 holding a multi-byte sequence or a byte-order mark, as --input=auto takes\n"
      "it; a file already in the wanted encoding is left as it is (with -o, copied). Silent on\n"
      "success. Exit status: 0 when every file was converted, 1 when one was not, 2 for a usage\n"
      "error or a file that cannot be opened or read.");
  app.add_option("FILE", options->files, "the files to convert: screen or entry files")
      ->required()
      ->type_name("");
  app.add_option("--to", options->to, "the encoding to convert to")
      ->required()
      ->check(CLI::IsMember({"cp437", "utf-8"}));
  app.add_option("-o,--output", options->output,
                 "write FILE instead of converting the one input in place")
      ->type_name("FILE");
  app.add_flag("--bom", options->bom, "with --to=utf-8, begin the file with a byte-order mark");
  return [options] { return convert(*options); };
}

}  // namespace panel
