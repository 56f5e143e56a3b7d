// libFuzzer target: any bytes as a screen file and, after the first "=ENT",
// an entry file. Loads both, isolates the fields, writes the procedure in
// both classic dialects and aborts when the output breaks what must always
// hold; reading the files in short pieces, as from a pipe, changes nothing.
// Then, as panel check and panel generate do, loads the files as code page
// 437, as UTF-8 and as the content says, told where every byte goes: every
// finding of the checks, and every conversion error, must point at a byte of
// its file, and each drawing loaded writes a panel generate file in both
// languages (with options taken from the input) that must say what the
// classic procedure says. Last, every row's string literal read back as a
// compiler reads it must give the row's bytes, and every row as a UTF-8
// editor would save it must convert back to the same bytes.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "charset/cp437.h"
#include "charset/utf8_input.h"
#include "emit/screen_procedure.h"
#include "emit/string_literal.h"
#include "emit/string_byte_sink.h"
#include "fuzz/output_checks.h"
#include "inspect/check_table.h"
#include "inspect/checks.h"
#include "inspect/drawing_input.h"
#include "layout/data_fields.h"
#include "layout/load_layout.h"

using fuzz::inside;
using fuzz::require;

namespace {

constexpr std::string_view entry_marker = "=ENT";
constexpr std::string_view stem = "fuzz";

// The two files of a drawing, as loaded; `entry` is not isolated.
struct grids {
  layout_grid screen;
  layout_grid entry;
  bool has_entry = false;
};

grids load_both(std::string_view screen_bytes, const std::string_view* entry_bytes,
                std::size_t chunk = SIZE_MAX) {
  grids loaded;
  memory_byte_source screen_source(screen_bytes, chunk);
  load_layout(loaded.screen, screen_source);
  if (entry_bytes != nullptr) {
    memory_byte_source entry_source(*entry_bytes, chunk);
    load_layout(loaded.entry, entry_source);
    loaded.has_entry = true;
  }
  return loaded;
}

// The classic procedure of `dialect` for the loaded files.
std::string generate(const grids& loaded, const output_dialect& dialect) {
  layout_grid entry = loaded.entry;
  if (loaded.has_entry) isolate_fields(entry, loaded.screen);
  string_byte_sink sink;
  dos_text_output out(sink);
  bool written = write_screen_procedure(out, loaded.screen, loaded.has_entry ? &entry : nullptr,
                                        stem, dialect);
  require(written && out.flush(), "writing to a string failed", sink.text);
  return sink.text;
}

bool same_grid(const layout_grid& a, const layout_grid& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0;
}

// Writes both classic procedures and checks them; returns what they say.
fuzz::parsed_output check_classic(const grids& loaded) {
  std::string pascal = generate(loaded, pascal_dialect);
  std::string c = generate(loaded, c_dialect);
  fuzz::parsed_output pascal_parsed = fuzz::check_procedure(pascal, pascal_dialect, stem);
  fuzz::parsed_output c_parsed = fuzz::check_procedure(c, c_dialect, stem);
  fuzz::require_that(pascal_parsed == c_parsed, "the dialects disagree",
                     [&] { return pascal + c; });
  return pascal_parsed;
}

// The panel generate options that `selector` picks.
source_options options_from(unsigned selector) {
  constexpr field_forms forms[] = {field_forms::both, field_forms::comments, field_forms::data,
                                   field_forms::none};
  return {forms[selector % 4], selector & 4 ? high_bytes::escaped : high_bytes::as_they_stand};
}

void check_panel_generate(const grids& loaded, unsigned selector) {
  fuzz::parsed_output classic = check_classic(loaded);
  layout_grid entry = loaded.entry;
  if (loaded.has_entry) isolate_fields(entry, loaded.screen);
  const layout_grid* isolated = loaded.has_entry ? &entry : nullptr;
  source_options options = options_from(selector);
  fuzz::check_panel_file(loaded.screen, isolated, panel_pascal_dialect, options, classic);
  fuzz::check_panel_file(loaded.screen, isolated, panel_c_dialect, options, classic);
}

// Loads the files as `encoding` says, as the commands do, and runs the
// checks; every place told must be a byte of the file as saved. Each drawing
// loaded goes through panel generate too.
void check_encoding(std::string_view screen_bytes, const std::string_view* entry_bytes,
                    inspect::input_encoding encoding, unsigned selector) {
  inspect::drawing_input inputs[2];
  std::string_view bytes[2] = {screen_bytes, entry_bytes ? *entry_bytes : std::string_view()};
  int count = entry_bytes ? 2 : 1;
  for (int i = 0; i < count; ++i) {
    inspect::drawing_input& in = inputs[i];
    memory_byte_source source(bytes[i], selector % 5 + 1);
    bool loaded =
        inspect::load_drawing_input(in, i == 0 ? "fuzz.scr" : "fuzz.ent", source, encoding);
    bool utf8_text = cp437::is_utf8_text(bytes[i]);
    bool want_utf8 = encoding == inspect::input_encoding::utf8 ||
                     (encoding == inspect::input_encoding::automatic && utf8_text);
    require(in.from_utf8 == want_utf8, "read in the wrong encoding", bytes[i]);
    if (!loaded) {
      require(in.from_utf8 && !in.errors.empty(), "a load failed without a reason", bytes[i]);
      for (const inspect::drawing_input::input_error& error : in.errors)
        require(inside(bytes[i], error.where), "the conversion error points outside its file",
                error.text);
      return;
    }
    layout_grid plain;
    memory_byte_source plain_source(bytes[i]);
    load_layout(plain, plain_source);
    // Converted, the saved file is kept only for the places in it.
    if (!in.from_utf8) {
      require(same_grid(plain, in.saved.grid), "the observed load differs", bytes[i]);
      require(&in.drawing() == &in.saved, "code page 437 converted", bytes[i]);
    }
    // A file of ASCII alone reads the same in both encodings.
    bool ascii = true;
    for (char c : bytes[i]) ascii &= static_cast<unsigned char>(c) < 0x80;
    if (ascii) require(same_grid(plain, in.drawing().grid), "ASCII read differently", bytes[i]);
    if (!in.from_utf8) {
      require(in.drawing().head.size() == bytes[i].size(), "a character made other than one byte",
              bytes[i]);
    } else {
      // Each converted byte comes from a byte of the file, in file order.
      std::uint64_t last = 0;
      for (std::uint64_t made = 0; made < in.drawing().head.size(); ++made) {
        std::uint64_t saved = in.origins.saved_offset(made);
        require(saved < bytes[i].size() && saved >= last, "a converted byte has no place in its file",
                bytes[i]);
        last = saved;
      }
    }
  }
  const inspect::layout_file* entry = entry_bytes ? &inputs[1].drawing() : nullptr;
  const inspect::screen_name name{stem, "", stem};
  // Every check runs; then a dialect and an ignored check, both picked by
  // the selector, must leave exactly the findings of the other checks that
  // run for that dialect, in the same order.
  std::vector<inspect::finding> all = inspect::run_checks(inputs[0].drawing(), entry, name, {});
  constexpr inspect::dialect_choice dialects[] = {
      inspect::dialect_choice::both, inspect::dialect_choice::pascal, inspect::dialect_choice::c};
  std::span<const inspect::check_info> checks = inspect::all_checks();
  inspect::check_options options{dialects[selector % 3], {checks[selector % checks.size()].id}};
  std::vector<inspect::finding> wanted;
  for (const inspect::finding& f : all) {
    const inspect::check_info& check = inspect::info(f.check);
    fuzz::require_that(f.level == check.level, "a finding of another level than its check",
                       [&] { return inspect::format_finding(f); });
    bool runs = options.dialect == inspect::dialect_choice::both ||
                check.dialect == inspect::dialect_choice::both || check.dialect == options.dialect;
    if (runs && f.check != options.ignore[0]) wanted.push_back(f);
  }
  require(inspect::run_checks(inputs[0].drawing(), entry, name, options) == wanted,
          "--dialect and --ignore leave other findings", inputs[0].drawing().head);
  for (const inspect::finding& f : all) {
    int part = f.part == inspect::layout_part::screen ? 0 : 1;
    require(part < count && f.file == inputs[part].drawing().name, "finding names another file",
            f.file);
    if (!f.where) continue;
    auto finding_text = [&] { return inspect::format_finding(f); };
    fuzz::require_that(inside(inputs[part].drawing().head, *f.where),
                       "finding points outside the drawing", finding_text);
    inspect::file_position saved = inputs[part].saved_position(*f.where);
    fuzz::require_that(inside(bytes[part], saved), "finding points outside its file as saved",
                       finding_text);
  }
  grids drawn;
  drawn.screen = inputs[0].drawing().grid;
  drawn.has_entry = entry != nullptr;
  if (entry != nullptr) drawn.entry = entry->grid;
  check_panel_generate(drawn, selector);
}

void check_literals(const layout_grid& screen) {
  literal_buffer buffer;
  std::string text;
  for (int row = 1; row <= screen_rows; ++row) {
    std::string_view drawn(screen.row_text(row), screen.row_length(row));
    if (drawn.empty()) continue;
    for (high_bytes high : {high_bytes::as_they_stand, high_bytes::escaped}) {
      std::string_view pascal = pascal_literal(drawn, high, buffer);
      require(fuzz::read_pascal_literal(pascal, text) && text == drawn,
              "Pascal literal reads back wrong", pascal);
      bool ascii = true;
      for (char c : pascal) ascii &= static_cast<unsigned char>(c) < 0x80;
      require(ascii || high == high_bytes::as_they_stand, "--ascii Pascal literal is not ASCII",
              pascal);
      std::string_view c = c_literal(drawn, high, buffer);
      require(fuzz::read_c_literal(c, text) && text == drawn, "C literal reads back wrong", c);
      for (char b : c) ascii &= static_cast<unsigned char>(b) < 0x80;
      require(ascii || high == high_bytes::as_they_stand, "--ascii C literal is not ASCII", c);
    }
    // Saved by a UTF-8 editor, every glyph of the row reads back as its byte.
    cp437::utf8_conversion back = cp437::from_utf8(cp437::to_utf8(drawn), layout_can_hold);
    require(back.failed == cp437::utf8_conversion::problem::none && back.bytes == drawn,
            "a row saved as UTF-8 reads back as other bytes", drawn);
  }
}

void check_utf8_conversion(std::string_view bytes) {
  std::vector<std::size_t> origins;
  cp437::utf8_conversion converted = cp437::from_utf8(bytes, layout_can_hold, &origins);
  require(origins.size() == converted.bytes.size(), "a character made other than one byte", bytes);
  for (std::size_t i = 1; i < origins.size(); ++i)
    require(origins[i] > origins[i - 1], "characters out of order", bytes);
  if (cp437::is_utf8_text(bytes))
    require(converted.failed != cp437::utf8_conversion::problem::invalid,
            "UTF-8 text read as invalid", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t marker = input.find(entry_marker);
  std::string_view screen = input.substr(0, marker);
  std::string_view entry;
  if (marker != std::string_view::npos) entry = input.substr(marker + entry_marker.size());
  const std::string_view* entry_given = marker != std::string_view::npos ? &entry : nullptr;

  grids loaded = load_both(screen, entry_given);
  // Read again in short pieces, as from a pipe: nothing may change.
  grids piecewise = load_both(screen, entry_given, size % 7 + 1);
  require(same_grid(piecewise.screen, loaded.screen) && same_grid(piecewise.entry, loaded.entry),
          "a load in pieces differs", screen);
  require(generate(piecewise, pascal_dialect) == generate(loaded, pascal_dialect),
          "second load writes other code", screen);
  // The options of panel generate and check come from the last byte.
  unsigned selector = size == 0 ? 0 : data[size - 1];
  for (inspect::input_encoding encoding :
       {inspect::input_encoding::cp437, inspect::input_encoding::utf8,
        inspect::input_encoding::automatic})
    check_encoding(screen, entry_given, encoding, selector);
  check_literals(loaded.screen);
  check_utf8_conversion(input);
  return 0;
}
