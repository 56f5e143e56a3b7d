// Runs `panel run` as a user would: in a real terminal (tmux) for what the
// screen shows, what is typed and what becomes of the user's terminal, and
// with files for the exact bytes and the exit status.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_paths.h"
#include "charset/cp437.h"
#include "testing/scratch.h"
#include "testing/tmux.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;

const std::string panel_path = PANEL_PATH;

// The text must hold no single quote, which would end the quoting early; that is why the scripts
// handed to it use double quotes.
std::string sh_quoted(const std::string& text) { return "'" + text + "'"; }

// Runs a shell command in `folder`, standard output captured.
run_result shell(const fs::path& folder, const std::string& command) {
  // Only standard output is looked at by the callers, so a test that checks messages sends
  // standard error to a file or joins it with 2>&1.
  run_options options;
  options.directory = folder;
  return run_program("/bin/sh", {"-c", command}, options);
}

// Always gives three digits, so that a digit that follows in the printf format is not taken into
// the escape: 0x07 becomes \007 and 0xC9 becomes \311.
std::string octal(unsigned char byte) {
  const char digits[] = "01234567";
  return std::string{'\\', digits[byte >> 6], digits[(byte >> 3) & 7], digits[byte & 7]};
}

// A pane for one test; skips the test when tmux is not installed.
#define NEED_TMUX(tmux)                                          \
  std::string tmux = find_program("tmux");                      \
  if (tmux.empty()) {                                            \
    GTEST_SKIP() << "tmux is not installed";                     \
  }                                                              \
  static_assert(true)

// A shell redirection creates its file before the command writes to it, so existing is not enough:
// the size must be above zero too. A file made by touch stays empty and would never pass, so the
// tests wait for those with fs::exists alone.
bool wait_for_file(const fs::path& path) {
  return wait_until([&] { return fs::exists(path) && fs::file_size(path) > 0; });
}

// ---- The screen ------------------------------------------------------------

TEST(panel_run, every_upper_byte_shows_as_its_dos_character_at_its_place) {
  NEED_TMUX(tmux);
  scratch_folder folder;
  // Bytes 0x80 to 0xFF in eight rows of sixteen, every one placed with a
  // cursor move; then a backspace, a tab and a carriage return at work.
  std::vector<std::vector<std::string>> cells(26, std::vector<std::string>(80, " "));
  // The backslashes are doubled so that the script holds the text \033 and the printf of the shell
  // makes the escape byte.
  std::string format = "\\033[2J";
  for (int byte = 0x80; byte < 0x100; ++byte) {
    // Terminal rows and columns count from 1. Byte 0x80 lands at row 3, column 5, and 0xC9, which
    // is 73 further on, at row 3 + 4 = 7, column 5 + 9 * 4 = 41. The gaps of three cells keep each
    // character apart from its neighbours.
    int row = 3 + (byte - 0x80) / 16, column = 5 + (byte - 0x80) % 16 * 4;
    format += "\\033[" + std::to_string(row) + ";" + std::to_string(column) + "H" + octal(byte);
    cells[row - 1][column - 1] = cp437::glyph_utf8(static_cast<unsigned char>(byte));
  }
  // On row 12 the c overwrites the b after the backspace, and the tab moves from column 3 to
  // column 9 for the X. On row 13 the W overwrites the x after the carriage return.
  format += "\\033[12;1Hab\\bc\\tX\\033[13;1Hxyz\\rW\\033[20;1H";
  write_file(folder / "bytes.sh", "printf '" + format + "'\n");
  tmux_pane pane(tmux);
  // The pane has one row more than the 25 that panel run gives by default, which leaves row 26
  // free for the end marker.
  ASSERT_TRUE(pane.start(folder.path(), 80, 26,
                         sh_quoted(panel_path) + " run sh bytes.sh; " + end_marker_command(26)));
  ASSERT_TRUE(pane.wait_for_end_marker(26)) << pane.capture();
  std::string screen;
  for (int row = 0; row < 25; ++row) {
    std::string line;
    for (const std::string& cell : cells[row]) line += cell;
    if (row == 11) line = "ac      X";
    if (row == 12) line = "Wyz";
    // Trailing blanks are cut from the expected line. For a line of blanks only, the search gives
    // npos, and npos + 1 wraps to 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    screen += line + "\n";
  }
  EXPECT_EQ(pane.capture(), screen + "[end of run]\n");
}

TEST(panel_run, control_bytes_and_escape_sequences_arrive_unchanged) {
  scratch_folder folder;
  std::string format, expected;
  for (int byte = 0; byte < 0x20; ++byte) {
    // An escape byte on its own would start a sequence with whatever follows it, so it is tested
    // below within whole sequences.
    if (byte == 0x1B) continue;
    format += octal(static_cast<unsigned char>(byte));
    expected += static_cast<char>(byte);
  }
  // Only \315, the box character 0xCD, is to be translated here. The upper bytes \303\251 stand
  // inside a title sequence and must come out as they are, as must the q after the switch to the
  // line drawing set.
  format += "\\177\\033[5;10H\\033[1;37;44m\\315\\033[0m\\033]0;Caf\\303\\251\\007\\033[?25l\\033(0q\\033(B";
  expected += "\x7F\x1B[5;10H\x1B[1;37;44m═\x1B[0m\x1B]0;Caf\xC3\xA9\x07\x1B[?25l\x1B(0q\x1B(B";
  // With onlcr left on, the terminal would put a carriage return before the line feed and the
  // bytes would no longer match.
  write_file(folder / "bytes.sh", "stty -onlcr; printf '" + format + "'\n");
  run_result run = shell(folder.path(), sh_quoted(panel_path) + " run sh bytes.sh </dev/null");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, expected);
}

TEST(panel_run, large_output_arrives_whole_and_translated) {
  scratch_folder folder;
  std::string bytes, expected;
  // The bytes run from 0x80 to 0xFF over and over, with no line feed among them, so the terminal
  // has no line end to rewrite.
  for (int i = 0; i < 3 * 1024 * 1024; ++i) {
    unsigned char byte = static_cast<unsigned char>(0x80 + i % 0x80);
    bytes += static_cast<char>(byte);
    expected += cp437::glyph_utf8(byte);
  }
  write_file(folder / "big", bytes);
  run_result run = shell(folder.path(), sh_quoted(panel_path) + " run cat big </dev/null");
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output.size(), expected.size());
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print megabytes of text on a mismatch.
  EXPECT_TRUE(run.output == expected) << "the output differs from what the program wrote";
}

// ---- Exit status -----------------------------------------------------------

TEST(panel_run, exit_status_is_the_programs_as_a_shell_reports_it) {
  struct status_case {
    const char* what;
    std::string program;
    int status;
  };
  // The single quotes in these commands keep the outer shell from expanding $$ to its own process
  // number, which would make the kill hit that shell instead.
  const std::vector<status_case> cases = {
      {"success", "true", 0},
      {"exit 7", "sh -c 'exit 7'", 7},
      {"killed by SIGTERM", "sh -c 'kill -TERM $$'", 128 + SIGTERM},
      {"killed by SIGKILL", "sh -c 'kill -KILL $$'", 128 + SIGKILL},
      {"not found", "./no-such-program", 127},
      {"not executable", "./plain", 126},
  };
  scratch_folder folder;
  // The file is written without permission to execute, which is what leads to 126 rather than 127.
  write_file(folder / "plain", "not a program\n");
  for (const status_case& c : cases) {
    run_result run = shell(folder.path(), sh_quoted(panel_path) + " run " + c.program +
                                              " </dev/null 2>stderr; echo $?");
    EXPECT_EQ(run.output, std::to_string(c.status) + "\n") << c.what;
  }
  // What could not be run is named.
  shell(folder.path(), sh_quoted(panel_path) + " run ./plain 2>stderr </dev/null");
  EXPECT_EQ(read_file(folder / "stderr"), "panel run: cannot run ./plain: Permission denied\n");
  shell(folder.path(), sh_quoted(panel_path) + " run ./no-such-program 2>stderr </dev/null");
  EXPECT_EQ(read_file(folder / "stderr"), "panel run: cannot run ./no-such-program: No such file or directory\n");
}

TEST(panel_run, arguments_after_the_program_are_its_own_and_options_are_checked) {
  scratch_folder folder;
  run_result run = shell(folder.path(), sh_quoted(panel_path) + " run --rows=3 echo --rows 5 -- x </dev/null");
  // The line ends in CR LF because the program writes to a terminal, which adds the carriage
  // return.
  EXPECT_EQ(run.output, "--rows 5 -- x\r\n");
  run = shell(folder.path(), sh_quoted(panel_path) + " run --rows=3 --columns=7 stty size </dev/null");
  EXPECT_EQ(run.output, "3 7\r\n");
  // Without any standard input, the program gets an empty one.
  run = shell(folder.path(), sh_quoted(panel_path) + " run sh -c 'cat; echo x' <&-");
  EXPECT_EQ(run.output, "x\r\n");
  run = shell(folder.path(), sh_quoted(panel_path) + " run --rows=0 true 2>&1 </dev/null; echo $?");
  EXPECT_NE(run.output.find("--rows"), std::string::npos) << run.output;
  // The message and the status share one output, so only its last two characters are compared.
  EXPECT_EQ(run.output.substr(run.output.size() - 2), "2\n");
}

// ---- Typing ------------------------------------------------------------------

TEST(panel_run, typed_characters_reach_the_program_in_code_page_437) {
  NEED_TMUX(tmux);
  scratch_folder folder;
  tmux_pane pane(tmux);
  // Raw mode is set before ready is written, so no key is typed while the terminal still gathers
  // whole lines. The 7 bytes that head waits for are one each for é and ½, three for the Up key,
  // then a and z.
  ASSERT_TRUE(pane.start(folder.path(), 80, 26,
                         sh_quoted(panel_path) +
                             " run sh -c 'stty raw -echo; echo > ready; head -c 7 > typed'; touch done"));
  ASSERT_TRUE(wait_for_file(folder / "ready"));
  ASSERT_TRUE(pane.send_keys({"é½"}, true));
  ASSERT_TRUE(pane.send_keys({"Up"}));
  ASSERT_TRUE(pane.send_keys({"a€z"}, true));
  ASSERT_TRUE(wait_until([&] { return fs::exists(folder / "done"); }));
  // The euro sign has no code page 437 form and is dropped.
  EXPECT_EQ(read_file(folder / "typed"), "\x82\xAB\x1B[Aaz");
}

TEST(panel_run, input_from_a_file_is_translated_and_ends_as_typed_end_of_file) {
  scratch_folder folder;
  write_file(folder / "keys", "Müller\n");
  // Without the end of file, cat would wait for more, and timeout end it.
  run_result run = shell(folder.path(), "timeout 20 " + sh_quoted(panel_path) +
                                            " run sh -c 'cat > typed' < keys; echo $?");
  // The echoed input comes first in the output, so the status is its last line: the search starts
  // before the final line feed and finds the one ahead of it.
  EXPECT_EQ(run.output.substr(run.output.find_last_of('\n', run.output.size() - 2) + 1), "0\n")
      << run.output;
  EXPECT_EQ(read_file(folder / "typed"), "M\x81ller\n");
  // The pty echoes what was typed, shown again as UTF-8.
  EXPECT_EQ(run.output.substr(0, 9), "Müller\r\n");
}

// ---- The user's terminal -----------------------------------------------------

TEST(panel_run, terminal_modes_are_restored_however_the_run_ends) {
  NEED_TMUX(tmux);
  struct ending {
    const char* what;
    const char* then;  // what the program does after reading a line
    std::vector<std::string> keys;  // typed into the pane once it runs
    int signal_to_panel;            // sent to panel run itself, or 0
    int status;
  };
  // Where the program would end with exit 0, the nonzero status expected shows that the signal
  // ended the run before the line was read.
  const std::vector<ending> endings = {
      {"the program exits", "exit 3", {"Enter"}, 0, 3},
      {"a signal ends the program", "kill -USR1 $$", {"Enter"}, 0, 128 + SIGUSR1},
      {"Ctrl-C typed", "exit 0", {"C-c"}, 0, 128 + SIGINT},
      {"SIGTERM to panel run", "exit 0", {}, SIGTERM, 128 + SIGTERM},
      {"SIGINT to panel run", "exit 0", {}, SIGINT, 128 + SIGINT},
      {"SIGHUP to panel run", "exit 0", {}, SIGHUP, 128 + SIGHUP},
  };
  for (const ending& e : endings) {
    SCOPED_TRACE(e.what);
    scratch_folder folder;
    tmux_pane pane(tmux, tmux_server_name() + "-" + std::to_string(&e - endings.data()));
    // The parent of this shell is panel run, so runpid tells the test where to send a signal. The
    // read holds the program until a key or a signal comes, which leaves time to look at the
    // terminal modes.
    std::string program = std::string("echo $PPID > runpid; read line; ") + e.then;
    ASSERT_TRUE(pane.start(folder.path(), 80, 26,
                           "stty -g > before; " + sh_quoted(panel_path) + " run sh -c " + sh_quoted(program) +
                               "; echo $? > status; stty -g > after"));
    ASSERT_TRUE(wait_for_file(folder / "runpid"));
    // While the program runs, the user's terminal is raw.
    run_result during = shell(folder.path(), "stty -g < " + pane.tty());
    EXPECT_NE(during.output, read_file(folder / "before"));
    if (!e.keys.empty()) {
      ASSERT_TRUE(pane.send_keys(e.keys));
    }
    if (e.signal_to_panel != 0) ::kill(std::stoi(read_file(folder / "runpid")), e.signal_to_panel);
    // The pane's shell writes after last, so status is complete once after has content.
    ASSERT_TRUE(wait_for_file(folder / "after"));
    EXPECT_EQ(read_file(folder / "after"), read_file(folder / "before"));
    EXPECT_EQ(read_file(folder / "status"), std::to_string(e.status) + "\n");
  }
}

TEST(panel_run, a_window_change_reaches_the_program_whose_console_keeps_its_size) {
  NEED_TMUX(tmux);
  scratch_folder folder;
  tmux_pane pane(tmux);
  // The trap is set before ready is written, so the resize cannot come too early. The sleeps are
  // short because a shell runs a trap only when the command in the foreground has ended.
  std::string program =
      "trap \"stty size > seen\" WINCH; echo > ready; while [ ! -s seen ]; do sleep 0.01; done";
  ASSERT_TRUE(pane.start(folder.path(), 100, 30, sh_quoted(panel_path) + " run sh -c " + sh_quoted(program)));
  ASSERT_TRUE(wait_for_file(folder / "ready"));
  ASSERT_TRUE(pane.resize(120, 40));
  ASSERT_TRUE(wait_for_file(folder / "seen"));
  // Still 25 by 80, although the pane went from 100 by 30 to 120 by 40.
  EXPECT_EQ(read_file(folder / "seen"), "25 80\n");
}

TEST(panel_run, a_smaller_terminal_gets_a_warning_before_the_run) {
  NEED_TMUX(tmux);
  // The height matches --rows=20 in both runs, so the width alone decides: 60 is below the default
  // 80 and warns, while exactly 80 does not.
  for (int columns : {60, 80}) {
    scratch_folder folder;
    tmux_pane pane(tmux, tmux_server_name() + "-" + std::to_string(columns));
    ASSERT_TRUE(pane.start(folder.path(), columns, 20,
                           sh_quoted(panel_path) + " run --rows=20 true 2> warning; touch done"));
    ASSERT_TRUE(wait_until([&] { return fs::exists(folder / "done"); }));
    EXPECT_EQ(read_file(folder / "warning"),
              columns < 80 ? "panel run: warning: this terminal has 60 columns and 20 rows, true gets 80 by "
                             "20; not all of its screen will show\n"
                           : "");
  }
}

}  // namespace
