// panel.toml through the real programs in a scratch folder: what generate
// writes for a project, byte for byte against panelpas, panelc and panel
// generate run by hand; a run that finds every file as it should be
// rewrites none; errors at their place in the file; --config and
// --no-config; the command line over the file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "test_paths.h"
#include "testing/program_under_test.h"
#include "testing/scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace testing_support;
using namespace std::chrono_literals;

struct panel_run {
  int exit_status;
  std::string output;
  std::string errors;
};

panel_run run_in(const fs::path& folder, const std::string& program, std::vector<std::string> args) {
  run_result result = run_in_folder(program, args, folder);
  return {result.exit_status, result.output, result.errors};
}

panel_run panel(const fs::path& folder, std::vector<std::string> args) {
  return run_in(folder, PANEL_PATH, std::move(args));
}

const std::string login_screen = "  Login:\r\n  Password:\r\n";
const std::string cust_screen = "  Name's:\r\n  Age:\r\n";
const std::string cust_entry = "  Name's: ____\r\n  Age:  99\r\n";
const std::string addr_screen = "  Street:\r\n";
const std::string addr_entry = "  Street: ________\r\n";

// The project: a screen at the top, two in forms/, one of them with a table
// of its own.
const std::string project_toml =
    "screens = [\"*.scr\", \"forms/*.scr\"]\n"
    "\n"
    "[screen.\"forms/cust\"]\n"
    "outputs = [\"pascal\", \"c\"]\n"
    "name = \"customer\"\n"
    "line-ends = \"lf\"\n"
    "fields = \"data\"\n"
    "depfile = \"{output}.d\"\n";

void make_project(const fs::path& folder, const std::string& toml = project_toml) {
  fs::create_directories(folder / "forms");
  write_file(folder / "panel.toml", toml);
  write_file(folder / "login.scr", login_screen);
  write_file(folder / "forms/cust.scr", cust_screen);
  write_file(folder / "forms/cust.ent", cust_entry);
  write_file(folder / "forms/addr.scr", addr_screen);
  write_file(folder / "forms/addr.ent", addr_entry);
}

// What `program ARGS` writes as `file` in a folder of its own holding `inputs`.
std::string written_alone(const std::string& program, const std::map<std::string, std::string>& inputs,
                          const std::vector<std::string>& args, const std::string& file) {
  scratch_folder alone;
  for (const auto& [name, bytes] : inputs) {
    fs::create_directories((alone / name).parent_path());
    write_file(alone / name, bytes);
  }
  panel_run run = run_in(alone.path(), program, args);
  EXPECT_EQ(run.errors, "") << program;
  return read_file(alone / file);
}

TEST(project, generate_writes_every_output_of_every_screen_and_then_nothing_again) {
  scratch_folder folder;
  make_project(folder.path());
  panel_run run = panel(folder.path(), {"generate"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, "");
  std::map<std::string, std::string> files = files_of(folder.path());

  // The classic outputs are panelpas's and panelc's, run in the screen's folder.
  EXPECT_EQ(files["login.inc"], written_alone(PANELPAS_PATH, {{"login.scr", login_screen}}, {"login"}, "login.inc"));
  EXPECT_EQ(files["login.h"], written_alone(PANELC_PATH, {{"login.scr", login_screen}}, {"login"}, "login.h"));
  std::map<std::string, std::string> addr = {{"addr.scr", addr_screen}, {"addr.ent", addr_entry}};
  EXPECT_EQ(files["forms/addr.inc"], written_alone(PANELPAS_PATH, addr, {"addr"}, "addr.inc"));
  EXPECT_EQ(files["forms/addr.h"], written_alone(PANELC_PATH, addr, {"addr"}, "addr.h"));
  // Its table makes forms/cust panel generate's, named and shaped as it says.
  std::map<std::string, std::string> cust = {{"forms/cust.scr", cust_screen}, {"forms/cust.ent", cust_entry}};
  for (const char* language : {"pascal", "c"}) {
    std::string file = std::string("forms/cust") + (language == std::string("c") ? ".h" : ".inc");
    EXPECT_EQ(files[file], written_alone(PANEL_PATH, cust,
                                         {"generate", std::string("--lang=") + language, "--name=customer",
                                          "--lf", "--fields=data", "forms/cust"},
                                         file))
        << file;
    EXPECT_EQ(files[file + ".d"].substr(0, file.size() + 32), file + ": forms/cust.scr forms/cust.ent\n");
  }
  EXPECT_NE(files["forms/cust.h"].find("customer"), std::string::npos);
  // Five screen and entry files, the project, six outputs, two rules.
  EXPECT_EQ(files.size(), 14u);

  // A second run finds every file as it would write it: none is touched.
  std::map<std::string, fs::file_time_type> times;
  for (const auto& [name, bytes] : files) {
    fs::last_write_time(folder / name, fs::last_write_time(folder / name) - 1h);
    times[name] = fs::last_write_time(folder / name);
  }
  run = panel(folder.path(), {"generate"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  for (const auto& [name, time] : times) EXPECT_EQ(fs::last_write_time(folder / name), time) << name;
  EXPECT_EQ(files_of(folder.path()), files);

  // A changed drawing rewrites its outputs alone.
  write_file(folder / "login.scr", "  Log in:\r\n");
  EXPECT_EQ(panel(folder.path(), {"generate", "login"}).exit_status, 0);
  EXPECT_NE(fs::last_write_time(folder / "login.inc"), times["login.inc"]);
  EXPECT_EQ(fs::last_write_time(folder / "forms/addr.inc"), times["forms/addr.inc"]);
}

TEST(project, is_found_from_the_screens_folder_upwards_and_named_or_left_out_by_options) {
  scratch_folder folder;
  make_project(folder.path());
  // From forms/, NAME cust is the project's forms/cust.
  panel_run run = panel(folder / "forms", {"generate", "cust"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(fs::exists(folder / "forms/cust.inc.d"));
  EXPECT_NE(read_file(folder / "forms/cust.h").find("customer"), std::string::npos);
  EXPECT_FALSE(fs::exists(folder / "login.inc"));

  // --no-config: no project, so --lang is needed and the name is the file's.
  fs::remove(folder / "forms/cust.h");
  run = panel(folder / "forms", {"generate", "--no-config", "cust"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors, "panel generate: --lang is required where no panel.toml is found; see 'panel "
                        "generate --help'\n");
  run = panel(folder / "forms", {"generate", "--no-config", "--lang=c", "cust"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(read_file(folder / "forms/cust.h").find("customer"), std::string::npos);

  // --config names another file, whose folder the screens are found from.
  write_file(folder / "other.toml", "screens = [\"forms/addr.scr\"]\noutputs = [\"c\"]\n");
  run = panel(folder / "forms", {"generate", "--config=../other.toml"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(fs::exists(folder / "forms/addr.h"));
  EXPECT_FALSE(fs::exists(folder / "forms/addr.inc"));
}

TEST(project, the_command_line_wins_over_the_file) {
  scratch_folder folder;
  make_project(folder.path(), project_toml + "ignore = [\"pascal-quote\"]\n");
  std::map<std::string, std::string> cust = {{"forms/cust.scr", cust_screen}, {"forms/cust.ent", cust_entry}};
  panel_run run = panel(folder.path(), {"generate", "--fields=none", "--name=client", "--depfile=c.d",
                                        "--lang=c", "forms/cust"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(read_file(folder / "forms/cust.h"),
            written_alone(PANEL_PATH, cust,
                          {"generate", "--lang=c", "--lf", "--fields=none", "--name=client", "forms/cust"},
                          "forms/cust.h"));
  EXPECT_TRUE(fs::exists(folder / "c.d"));
  EXPECT_FALSE(fs::exists(folder / "forms/cust.h.d"));
  // One -o for several outputs cannot be.
  run = panel(folder.path(), {"generate", "-o", "x.h", "forms/cust"});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors, "panel generate: -o, --depfile and --name each name one file or procedure, and 2 "
                        "outputs are to be written; see 'panel generate --help'\n");

  // check: the project's ignore list, or the command line's instead. Judged
  // for its outputs, panel generate's, cust has nothing to fear from its
  // quotes, which escaping cures; judged for the classic generators it has.
  run = panel(folder / "forms", {"check", "cust"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, "");
  run = panel(folder / "forms", {"check", "--ignore=c-quote", "cust"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, "");
  run = panel(folder / "forms", {"check", "--for=classic", "cust"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, "");
  run = panel(folder / "forms", {"check", "--for=classic", "--ignore=c-quote", "cust"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.output.find("[pascal-quote]"), std::string::npos);
  // With no NAME, check and show take every screen of the project.
  run = panel(folder.path(), {"check", "--for=classic", "--ignore=c-quote"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.output.find("forms/cust.scr:1:"), std::string::npos);
  run = panel(folder.path(), {"show", "--color=never"});
  EXPECT_EQ(run.exit_status, 0);
  for (const char* screen : {"login.scr\n", "forms/addr.scr\n", "forms/cust.scr\n"})
    EXPECT_NE(run.output.find(screen), std::string::npos) << screen;
}

struct config_error_case {
  const char* name;
  std::string toml;
  std::string error;  // standard error, word for word
};

class config_errors : public ::testing::TestWithParam<config_error_case> {};

TEST_P(config_errors, are_told_at_their_place_and_nothing_is_written) {
  const config_error_case& c = GetParam();
  scratch_folder folder;
  make_project(folder.path(), c.toml);
  std::map<std::string, std::string> before = files_of(folder.path());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"generate"}, {"generate", "login"}, {"check", "login"}, {"show", "login"}}) {
    panel_run run = panel(folder.path(), args);
    EXPECT_EQ(run.exit_status, 2) << args[0];
    EXPECT_EQ(run.errors, c.error) << args[0];
    EXPECT_EQ(run.output, "");
  }
  EXPECT_EQ(files_of(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    project, config_errors,
    ::testing::Values(
        config_error_case{"unknown_key", "outputs = [\"c\"]\ncolour = \"red\"\n",
                          "panel.toml:2:1: error: unknown key 'colour' (the keys: screens, outputs, fields, "
                          "input, ascii, line-ends, ignore, depfile, and [screen.\"STEM\"] tables)\n"},
        config_error_case{"unknown_key_of_a_screen", "[screen.\"login\"]\nscreens = [\"*.scr\"]\n",
                          "panel.toml:2:1: error: unknown key 'screens' in a screen table (its keys: outputs, "
                          "fields, input, ascii, line-ends, ignore, depfile, name, and a [screen.\"STEM\"."
                          "fields] table)\n"},
        config_error_case{"wrong_type", "outputs = [\"c\"]\nascii = \"yes\"\n",
                          "panel.toml:2:9: error: 'ascii' takes true or false, not a string\n"},
        config_error_case{"wrong_type_in_a_list", "outputs = [\"c\", 3]\n",
                          "panel.toml:1:17: error: 'outputs' takes a list of strings, not an integer\n"},
        config_error_case{"unknown_output", "outputs = [\"c\", \"cobol\"]\n",
                          "panel.toml:1:17: error: 'outputs' holds 'cobol'; an output is pascal, c, "
                          "classic-pascal or classic-c\n"},
        config_error_case{"unknown_value", "[screen.\"forms/cust\"]\nline-ends = \"cr\"\n",
                          "panel.toml:2:13: error: 'line-ends' is 'cr'; it takes one of crlf, lf\n"},
        config_error_case{"two_outputs_on_one_file", "outputs = [\"pascal\", \"c\", \"classic-pascal\"]\n",
                          "panel.toml:1:27: error: 'outputs': 'pascal' and 'classic-pascal' both write "
                          "NAME.inc\n"},
        config_error_case{"one_depfile_for_two_outputs", "depfile = \"{stem}.d\"\n",
                          "panel.toml:1:11: error: 'depfile' \"{stem}.d\" names one file for 2 outputs; "
                          "put {output} in it\n"},
        config_error_case{"unknown_check", "ignore = [\"long-lines\"]\n",
                          "panel.toml:1:11: error: 'ignore' holds 'long-lines', which is not the name of a "
                          "check\n"},
        config_error_case{"not_toml", "outputs = [\"c\"\n",
                          "panel.toml:1:16: error: Error while parsing array: encountered end-of-file\n"}),
    [](const ::testing::TestParamInfo<config_error_case>& info) { return std::string(info.param.name); });

}  // namespace
