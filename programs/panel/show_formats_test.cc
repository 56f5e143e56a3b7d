// Runs the built `panel show --format=text|svg|html` as git and a document
// take them: the rows of a file for git diff, and pictures read back by
// python's XML and HTML parsers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "charset/cp437.h"
#include "charset/utf8_input.h"
#include "layout/layout_grid.h"
#include "test_paths.h"
#include "testing/cp437.h"
#include "testing/scratch.h"

namespace {

using testing_support::cp437_to_utf8;
using testing_support::find_program;
using testing_support::read_file;
using testing_support::run_options;
using testing_support::run_program;
using testing_support::run_result;
using testing_support::scratch_folder;
using testing_support::write_file;

// The folder that holds the README. Relative names such as examples/form and docs/form.svg start
// from here.
std::filesystem::path source_folder() { return std::filesystem::path(PANEL_README).parent_path(); }

// Gives each test a scratch folder of its own and runs programs with it as the working directory.
// Tests can therefore name files relatively, and the expected messages hold no temporary path.
class show_formats : public ::testing::Test {
 protected:
  // Standard error is captured apart from standard output, since the tests compare the two
  // separately.
  run_result run(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& environment = {}) {
    run_options options;
    options.directory = folder_.path();
    options.environment = environment;
    options.capture_errors = true;
    return run_program(program, args, options);
  }
  run_result panel(const std::vector<std::string>& args) { return run(PANEL_PATH, args); }
  // Writes `bytes` unchanged, in code page 437 or UTF-8 as the caller chose. A name with a
  // directory in it needs that directory made first.
  void draw(const std::string& name, const std::string& bytes) { write_file(folder_ / name, bytes); }

  scratch_folder folder_;
};

// 25 lines: `rows` and then empty ones, each with its line feed.
std::string rows_then_empty(const std::vector<std::string>& rows) {
  std::string text;
  // Rows beyond screen_rows would be dropped without a word, so callers pass at most that many.
  // The last row gets its line feed too.
  for (int row = 0; row < screen_rows; ++row)
    text += (row < static_cast<int>(rows.size()) ? rows[row] : "") + "\n";
  return text;
}

// Writes each case's bytes to a file, shows that file and compares the whole output: always 25
// rows, whatever the length of the drawing, with nothing on standard error.
TEST_F(show_formats, text_is_the_rows_of_the_one_file_named_as_the_loader_reads_them) {
  struct text_case {
    const char* label;
    std::string file;
    std::string bytes;
    std::vector<std::string> options;
    std::string rows;  // UTF-8
  };
  // One drawing that meets several loader rules. Blanks before the line end are dropped. The tab
  // after the one cell of \x01 moves to the next multiple of eight, leaving seven blanks before
  // the A. \x1A ends the drawing, so the words after it must not show. The literal is split there
  // because the "a" of "after" is a hex digit and would otherwise join the escape.
  const std::string box = "\xC9\xCD\xBB   \r\n\x01\tA\x7F \r\n\x1A" "after the end";
  // Five more than the 80 columns of a row: the case below expects 80 on one row, five on the
  // next, and the following line after those.
  const std::string wide(85, 'w');
  const std::vector<text_case> cases = {
      // git's copy of a file keeps its name (git-blob-XXXXXX/form.scr), an
      // older git's gets a prefix, and the file may be a work tree's.
      {"temporary copy", "git-blob-Qx81/form.scr", box, {}, rows_then_empty({"╔═╗", "☺       A⌂"})},
      {"prefixed name", "Qx81_form.scr", box, {}, rows_then_empty({"╔═╗", "☺       A⌂"})},
      {"no extension", "Qx81", box, {}, rows_then_empty({"╔═╗", "☺       A⌂"})},
      {"utf-8 drawing", "u.scr", "╔═╗\n☺\tA⌂\n", {}, rows_then_empty({"╔═╗", "☺       A⌂"})},
      // --input is honoured: the same UTF-8 bytes read as code page 437.
      {"utf-8 read as cp437", "u.scr", "╔\n", {"--input=cp437"}, rows_then_empty({"Γòö"})},
      {"entry file marks", "form.ENT", "  \xBA 999999 \r\n\r\n  ____\r\n", {},
       rows_then_empty({"  ║ 999999", "", "  ____"})},
      {"long line wraps", "w.scr", wide + "\nnext\n", {},
       rows_then_empty({wide.substr(0, 80), "wwwww", "next"})},
  };
  for (const text_case& c : cases) {
    SCOPED_TRACE(c.label);
    // Only the git-blob case needs a new directory; for the other names the parent is the scratch
    // folder itself, and the call does nothing.
    std::filesystem::create_directories((folder_ / c.file).parent_path());
    // Written just before the run because two cases share the name u.scr, the later one replacing
    // the earlier one's bytes.
    draw(c.file, c.bytes);
    std::vector<std::string> args = {"show", "--format=text"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(c.file);
    run_result shown = panel(args);
    EXPECT_EQ(shown.exit_status, 0) << shown.errors;
    EXPECT_EQ(shown.output, c.rows);
    EXPECT_EQ(shown.errors, "");
  }
}

// Each wrong use must give status 2, nothing on standard output and exactly one message. The cases
// with --no-fields or --light rely on that check coming before the branch for the text format.
TEST_F(show_formats, wrong_uses_of_the_formats_are_told) {
  // The only drawing there is. "form" and "form.ent" therefore fail to open under --format=text,
  // while "form" is a good name for the formats that look for a screen.
  draw("form.scr", "x\r\n");
  struct error_case {
    std::vector<std::string> args;
    std::string errors;
  };
  const std::vector<error_case> cases = {
      // FILE is taken exactly as named: no .scr is added to it.
      {{"show", "--format=text", "form"},
       "form: error: cannot open the screen file: No such file or directory\n"},
      {{"show", "--format=text", "form.ent"},
       "form.ent: error: cannot open the entry file: No such file or directory\n"},
      {{"show", "--format=text", "form.scr", "form.scr"},
       "panel show: --format=text reads one file, not 2; see 'panel show --help'\n"},
      {{"show", "--format=svg", "form", "form"},
       "panel show: --format=svg draws one screen, not 2; name the one to draw; see 'panel show --help'\n"},
      {{"show", "--no-fields", "form"},
       "panel show: --no-fields and --light go with --format=svg or html; see 'panel show --help'\n"},
      {{"show", "--format=text", "--light", "form.scr"},
       "panel show: --no-fields and --light go with --format=svg or html; see 'panel show --help'\n"},
  };
  for (const error_case& c : cases) {
    // Every case has at least three arguments, so the second and the last exist; together they
    // tell the cases apart in a failure.
    SCOPED_TRACE(c.args[1] + " " + c.args.back());
    run_result shown = panel(c.args);
    EXPECT_EQ(shown.exit_status, 2);
    EXPECT_EQ(shown.output, "");
    EXPECT_EQ(shown.errors, c.errors);
  }
}

// The README's lines, which a user copies; the test sets them up as given.
std::string readme_line(const std::string& readme, const std::string& start) {
  // The line feed in front ties the match to the start of a line, so the same words inside a
  // sentence are passed over. A match on the very first line would not be found.
  std::size_t at = readme.find("\n" + start);
  if (at == std::string::npos) return "";
  // `at` is the line feed before the line. With it at 9 and the next one at 25, this takes 15
  // characters from 10. The whole line is returned, not just `start`, so the caller's comparison
  // also notices extra text after it. On a last line without a line feed, substr stops at the end
  // of the text.
  return readme.substr(at + 1, readme.find('\n', at + 1) - at - 1);
}

// Commits the example form, changes one row in each of its two files, and checks that git diff,
// with panel as its textconv program, shows just those rows as readable UTF-8.
TEST_F(show_formats, git_diff_of_a_moved_box_corner_reads_as_the_screen) {
  std::string git = find_program("git");
  if (git.empty()) GTEST_SKIP() << "git is not on PATH";
  const std::string readme = read_file(PANEL_README);
  const std::string textconv = "git config diff.panel.textconv \"panel show --format=text\"";
  // These lines must stand in the README word for word, because the setup below follows them.
  ASSERT_EQ(readme_line(readme, "*.scr diff=panel"), "*.scr diff=panel");
  ASSERT_EQ(readme_line(readme, "*.ent diff=panel"), "*.ent diff=panel");
  ASSERT_EQ(readme_line(readme, textconv), textconv);
  // With HOME in the scratch folder and the system configuration turned off, the settings of
  // whoever runs the test cannot change the diff.
  const std::vector<std::string> environment = {"HOME=" + folder_.path().string(),
                                                "GIT_CONFIG_NOSYSTEM=1", "LC_ALL=C.UTF-8"};
  // Uses EXPECT, not ASSERT, because an ASSERT can only return from a function that returns void,
  // and this one hands back the result.
  auto git_ok = [&](const std::vector<std::string>& args) {
    run_result done = run(git, args, environment);
    EXPECT_EQ(done.exit_status, 0) << "git " << args[0] << ": " << done.errors;
    return done;
  };
  git_ok({"init", "-q", "."});
  // git refuses to commit without an identity, and the emptied HOME supplies none.
  git_ok({"config", "user.name", "Screen Painter"});
  git_ok({"config", "user.email", "painter@example.org"});
  // As the README says, with this build's panel for `panel`.
  git_ok({"config", "diff.panel.textconv", "'" + std::string(PANEL_PATH) + "' show --format=text"});
  // The attribute names the driver "panel", which is the middle part of the key
  // diff.panel.textconv; the two must agree.
  draw(".gitattributes", "*.scr diff=panel\n*.ent diff=panel\n");
  // The examples are copied into the scratch repository, so the edits below never touch the source
  // tree.
  std::string screen = read_file(std::string(PANEL_EXAMPLES_DIR) + "/form.scr");
  std::string entry = read_file(std::string(PANEL_EXAMPLES_DIR) + "/form.ent");
  draw("form.scr", screen);
  draw("form.ent", entry);
  git_ok({"add", "."});
  git_ok({"commit", "-q", "-m", "the form"});

  // The top left corner, a double one, becomes a single one; a field's
  // marks change from digits to letters.
  std::size_t corner = screen.find('\xC9');
  // Two blanks stand before the corner; the literal row looked for in the diff further down counts
  // on them.
  ASSERT_EQ(corner, 2u);
  // Taken before the corner is overwritten, as this is the row the diff must show as removed.
  std::string old_top = screen.substr(0, screen.find('\r'));
  screen[corner] = '\xDA';
  draw("form.scr", screen);
  std::size_t marks = entry.find("999999");
  ASSERT_NE(marks, std::string::npos);
  // If the marks were on the first line, rfind would give npos, and adding 1 wraps that to 0, the
  // right start.
  std::size_t line_start = entry.rfind('\n', marks) + 1;
  std::string old_marks = entry.substr(line_start, entry.find('\r', marks) - line_start);
  // Six characters for six, so `marks` and `line_start` stay true for the expected row built
  // below.
  entry.replace(marks, 6, "AAAAAA");
  draw("form.ent", entry);

  std::string diff = git_ok({"diff", "--no-color"}).output;
  std::string new_top = old_top;
  new_top[corner] = '\xDA';
  std::string new_marks = old_marks;
  // `marks` counts from the start of the file, so the line's start is taken off to get the place
  // within the row.
  new_marks.replace(marks - line_start, 6, "AAAAAA");
  // The rows that panel prints have no trailing blanks, so the expected ones lose theirs: in "ab
  // " the last non-blank is at 1, and everything from 2 is erased. For a row of blanks alone, npos
  // + 1 is 0 and nothing remains.
  auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
  for (const std::string& line :
       {"-" + trimmed(old_top), "+" + trimmed(new_top), "-" + trimmed(old_marks), "+" + trimmed(new_marks)})
    EXPECT_NE(diff.find("\n" + cp437_to_utf8(line) + "\n"), std::string::npos) << line << "\n" << diff;
  // Spelled out by hand, so this check does not depend on the conversion helper used above.
  EXPECT_NE(diff.find("\n+  ┌═════"), std::string::npos) << diff;
  // Only the two rows changed, and no byte of code page 437 is left in it.
  int changed = 0;
  // Counts the lines that start with a plus sign, except the "+++ " header each file has. One
  // changed row in each of two files makes 2.
  for (std::size_t at = diff.find("\n+"); at != std::string::npos; at = diff.find("\n+", at + 1))
    changed += diff.compare(at, 5, "\n+++ ") != 0;
  EXPECT_EQ(changed, 2) << diff;
  EXPECT_TRUE(cp437::is_utf8_text(diff)) << diff;
}

// Reads an SVG picture (argv[1] "svg") or an HTML page ("html") with
// python's XML parser, and the page with its HTML parser too; prints the
// 25 rows of 80 cells it shows, each field cell ("field ROW COLUMN"), the
// colors ("colors GROUND TEXT FIELD") and the title.
const char* const picture_reader = R"py(
import re, sys, xml.etree.ElementTree as ET
from html.parser import HTMLParser
kind, path = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
root = ET.fromstring(data)
rows = [[' '] * 80 for _ in range(25)]
fields = set()
field_fill = 'none'
if kind == 'svg':
    ns = '{http://www.w3.org/2000/svg}'
    assert root.tag == ns + 'svg', root.tag
    assert (root.get('width'), root.get('height'), root.get('viewBox')) == ('720', '400', '0 0 720 400')
    title = root.find(ns + 'title').text
    ground = root.find(ns + 'rect')
    assert (ground.get('width'), ground.get('height')) == ('720', '400')
    ground = ground.get('fill')
    groups = root.findall(ns + 'g')
    text_group = groups[-1]
    assert text_group.get('{http://www.w3.org/XML/1998/namespace}space') == 'preserve'
    ink = text_group.get('fill')
    for group in groups[:-1]:
        field_fill = group.get('fill')
        for r in group.findall(ns + 'rect'):
            x, y, w, h = (int(r.get(a)) for a in ('x', 'y', 'width', 'height'))
            assert x % 9 == 0 and y % 16 == 0 and w % 9 == 0 and h == 16, (x, y, w, h)
            for column in range(x // 9, (x + w) // 9):
                fields.add((y // 16, column))
    for t in text_group.findall(ns + 'text'):
        xs = [int(v) for v in t.get('x').split()]
        y = int(t.get('y'))
        assert len(xs) == len(t.text), (xs, t.text)
        for x, glyph in zip(xs, t.text):
            assert x % 9 == 0
            rows[y // 16][x // 9] = glyph
else:
    ns = '{http://www.w3.org/1999/xhtml}'
    assert root.tag == ns + 'html', root.tag
    head, body = list(root)
    assert head.find(ns + 'meta').get('charset') == 'utf-8'
    title = head.find(ns + 'title').text
    style = head.find(ns + 'style').text
    ground, ink = re.search(r'pre\.screen\{[^}]*background:(#\w+);color:(#\w+)', style).groups()
    field_fill = re.search(r'\.field\{background:(#\w+)\}', style).group(1)
    (pre,) = list(body)
    assert pre.tag == ns + 'pre' and pre.get('class') == 'screen'
    pieces = [(pre.text or '', False)]
    for span in pre:
        assert span.tag == ns + 'span' and span.get('class') == 'field' and len(span) == 0
        pieces += [(span.text, True), (span.tail or '', False)]
    lines = ''.join(p for p, _ in pieces).split('\n')
    assert len(lines) == 25 and all(len(line) == 80 for line in lines), [len(l) for l in lines]
    row, column = 0, 0
    for piece, field in pieces:
        for glyph in piece:
            if glyph == '\n':
                row, column = row + 1, 0
                continue
            rows[row][column] = glyph
            if field:
                fields.add((row, column))
            column += 1
    class tags(HTMLParser):
        seen = []
        def handle_decl(self, decl): self.seen.append('!' + decl)
        def handle_starttag(self, tag, attrs): self.seen.append(tag)
    parser = tags()
    parser.feed(data.decode('utf-8'))
    parser.close()
    assert parser.seen[:8] == ['!DOCTYPE html', 'html', 'head', 'meta', 'title', 'style', 'body', 'pre'], parser.seen
    assert set(parser.seen[8:]) <= {'span'}, parser.seen
out = sys.stdout.buffer
for row in rows:
    out.write(''.join(row).encode('utf-8') + b'\n')
for row, column in sorted(fields):
    out.write(b'field %d %d\n' % (row + 1, column + 1))
out.write(('colors %s %s %s\ntitle %s\n' % (ground, ink, field_fill, title)).encode('utf-8'))
)py";

// What the reader prints for a picture of `screen` whose fields are the
// cells `fields` (row, column), in the colors `colors`, named `title`.
std::string read_back_expected(const std::vector<std::string>& screen,
                               const std::set<std::pair<int, int>>& fields, const std::string& colors,
                               const std::string& title) {
  std::string text;
  // Rows and columns count from 1 here, as in `fields` and in the reader's "field" lines.
  for (int row = 1; row <= screen_rows; ++row) {
    std::string line = row <= static_cast<int>(screen.size()) ? screen[row - 1] : "";
    for (int column = 1; column <= screen_columns; ++column) {
      // Cells past the end of a row's text are blanks. The byte is unsigned so that values from
      // 0x80 up do not turn negative.
      unsigned char byte = column <= static_cast<int>(line.size()) ? line[column - 1] : ' ';
      text += cp437::glyph_utf8(byte);
    }
    text += "\n";
  }
  // The set runs by row and then by column, the order in which the reader sorts its cells.
  for (auto [row, column] : fields)
    text += "field " + std::to_string(row) + " " + std::to_string(column) + "\n";
  return text + "colors " + colors + "\ntitle " + title + "\n";
}

// How light a "#rrggbb" color is, 0 to 255.
double lightness(const std::string& color) {
  // Skips the "#" and reads six hex digits as one number: red in the top byte, then green, then
  // blue.
  long value = std::strtol(color.c_str() + 1, nullptr, 16);
  // The weights add up to 1, so "#ffffff" gives 255, while pure blue, "#0000ff", gives only about
  // 18.
  return 0.2126 * (value >> 16 & 0xFF) + 0.7152 * (value >> 8 & 0xFF) + 0.0722 * (value & 0xFF);
}

// Draws one screen in both formats and three looks, has python parse each picture back into cells,
// and compares those with the bytes put in.
TEST_F(show_formats, svg_and_html_parse_and_show_every_byte_a_cell_can_hold) {
  std::string python = find_program("python3");
  if (python.empty()) GTEST_SKIP() << "python3 is not on PATH";
  // Every byte a row can hold, 64 to a row; a row that starts with blanks;
  // an empty row; a field over blanks and one partly past the row's text.
  std::string all;
  // The counter is an int because an unsigned char would wrap to 0 after 255 and the loop would
  // never end.
  for (int byte = 1; byte < 256; ++byte) {
    if (layout_can_hold(static_cast<unsigned char>(byte))) all += static_cast<char>(byte);
  }
  // The layout below rests on this count: 251 bytes at 64 a row fill three rows and put 59 in a
  // fourth, so the rows pushed next are 5, 6 and 7.
  ASSERT_EQ(all.size(), 251u);
  std::vector<std::string> screen;
  for (std::size_t at = 0; at < all.size(); at += 64) screen.push_back(all.substr(at, 64));
  screen.push_back("    X");
  screen.push_back("");
  screen.push_back("  : ");
  // The name holds what XML must escape and a code point it cannot hold.
  const std::string name = "a&b<\xEF\xBF\xBE>";
  std::string screen_file;
  for (const std::string& row : screen) screen_file += row + "\r\n";
  std::string entry_file;
  // The first four rows repeat the screen's own text, and what both files share is no field, so
  // none is expected there.
  for (std::size_t row = 0; row < 4; ++row) entry_file += screen[row] + "\r\n";
  // Row 5 differs from the screen only in Y and Z, columns 6 and 7. Row 7 adds four marks after "
  // : ", columns 5 to 8. These are the cells listed in `fields`.
  entry_file += "    XYZ\r\n\r\n  : ____\r\n";
  draw(name + ".scr", screen_file);
  draw(name + ".ent", entry_file);
  const std::set<std::pair<int, int>> fields = {{5, 6}, {5, 7}, {7, 5}, {7, 6}, {7, 7}, {7, 8}};
  const std::string title = "a&b<\\ufffe>.scr";

  for (const char* format : {"svg", "html"}) {
    SCOPED_TRACE(format);
    struct look_case {
      std::vector<std::string> options;
      bool fields;
      bool light;
    };
    for (const look_case& look : {look_case{{}, true, false}, look_case{{"--no-fields"}, false, false},
                                  look_case{{"--light"}, true, true}}) {
      // The encoding is given outright, so the result does not hang on how these bytes would be
      // detected.
      std::vector<std::string> args = {"show", "--input=cp437", std::string("--format=") + format};
      args.insert(args.end(), look.options.begin(), look.options.end());
      args.push_back(name);
      run_result shown = panel(args);
      ASSERT_EQ(shown.exit_status, 0) << shown.errors;
      EXPECT_EQ(shown.errors, "");
      write_file(folder_ / "picture", shown.output);
      // Format and file reach the script as argv[1] and argv[2]. A failed assert in it ends python
      // with a nonzero status, so wrong structure shows up in the next check.
      run_result read = run(python, {"-c", picture_reader, format, "picture"});
      ASSERT_EQ(read.exit_status, 0) << read.errors << shown.output;
      // The colors are the picture's own; what matters is which is lighter.
      std::istringstream colors(read.output.substr(read.output.find("\ncolors ") + 8));
      // The 8 skipped above is the length of "\ncolors ", so the ground color is the first word
      // read.
      std::string ground, ink, field;
      colors >> ground >> ink >> field;
      // One check for both looks: the text must be lighter than its ground by default, and must
      // not be with --light.
      EXPECT_EQ(lightness(ink) > lightness(ground), !look.light) << ground << " " << ink;
      EXPECT_NE(field, ground);
      // Without fields an SVG has no group of field rectangles, so the reader's starting value
      // "none" remains. An HTML page keeps its style rule for fields even when no cell uses it.
      EXPECT_EQ(field == "none", !look.fields && std::string(format) == "svg");
      std::set<std::pair<int, int>> marked = look.fields ? fields : std::set<std::pair<int, int>>{};
      // The colors just read go into the expected text, so this comparison is really about the
      // cells, the fields and the title.
      EXPECT_EQ(read.output, read_back_expected(screen, marked, ground + " " + ink + " " + field, title));
    }
  }
}

// Keeps the picture in the documentation equal, byte for byte, to what the built program draws
// now.
TEST_F(show_formats, the_readme_shows_the_example_svg_as_panel_draws_it) {
  run_options options;
  // Run from the source folder so that the drawing is named just as in the remake command below.
  options.directory = source_folder();
  run_result drawn = run_program(PANEL_PATH, {"show", "--format=svg", "examples/form"}, options);
  ASSERT_EQ(drawn.exit_status, 0);
  // Compared inside EXPECT_TRUE so that a failure prints the hint and not two whole pictures.
  EXPECT_TRUE(read_file(source_folder() / "docs/form.svg") == drawn.output)
      << "docs/form.svg is not what panel draws; remake it: panel show --format=svg examples/form "
         ">docs/form.svg";
  // In the first section, before any heading of the second level.
  std::string readme = read_file(PANEL_README);
  std::size_t picture = readme.find("](docs/form.svg)");
  EXPECT_NE(picture, std::string::npos);
  // In a README with no such heading, find gives npos, the largest value, and a picture found
  // anywhere passes.
  EXPECT_LT(picture, readme.find("\n## "));
}

}  // namespace
