// GoogleTest checks shared by the tests that compile and run generated code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/painted_screen.h"
#include "testing/scratch.h"

namespace testing_support {

inline void expect_same_screen(const screen_rows_text& painted, const screen_rows_text& drawn) {
  for (int row = 0; row < rows_compared; ++row)
    EXPECT_EQ(painted[row], drawn[row]) << "row " << row + 1;
}

// Runs a tool that must succeed, failing the test with its output if not.
inline bool run_tool(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& folder, std::string* output = nullptr) {
  run_options options;
  options.directory = folder;
  run_result result = run_program(program, args, options);
  if (output != nullptr) *output = result.output;
  EXPECT_EQ(result.exit_status, 0) << program << " failed:\n" << result.output;
  return result.exit_status == 0;
}

// A stand-in for a DOS console in C: 80 by 25 cells that gotoxy and cputs
// write into byte for byte, console_clear() blanks and console_show()
// prints, one line a row. `linkage` goes before each definition: "static "
// for a program of one file, "" for a console file of its own.
inline std::string c_console(const std::string& linkage) {
  return "#include <stdio.h>\n"
         "#include <string.h>\n"
         "\n"
         "static char cells[25][80];\n"
         "static int cursor_column = 1, cursor_row = 1;\n"
         "\n" +
         linkage + "void console_clear(void) { memset(cells, ' ', sizeof cells); }\n" +
         linkage + "void gotoxy(int x, int y) {\n"
         "  cursor_column = x;\n"
         "  cursor_row = y;\n"
         "}\n" +
         linkage + "int cputs(const char *text) {\n"
         "  for (; *text != '\\0'; ++text) {\n"
         "    if (cursor_row >= 1 && cursor_row <= 25 && cursor_column >= 1 && cursor_column <= 80)\n"
         "      cells[cursor_row - 1][cursor_column - 1] = *text;\n"
         "    if (++cursor_column > 80) {\n"
         "      cursor_column = 1;\n"
         "      ++cursor_row;\n"
         "    }\n"
         "  }\n"
         "  return 0;\n"
         "}\n" +
         linkage + "void console_show(void) {\n"
         "  int row;\n"
         "  for (row = 0; row < 25; ++row) {\n"
         "    fwrite(cells[row], 1, 80, stdout);\n"
         "    putchar('\\n');\n"
         "  }\n"
         "}\n";
}

struct c_compiler {
  const char* name;
  std::vector<std::string> flags;
};

// What the generated C is compiled with: both languages, warnings as errors.
inline const c_compiler c_compilers[] = {
    {"gcc", {"-std=c99", "-Wall", "-Wextra", "-Werror"}},
    {"g++", {"-x", "c++", "-Wall", "-Wextra", "-Werror"}},
};

// Compiles and links `sources` in `folder` with each of c_compilers and runs
// the program; returns its standard output once for each compiler for which
// both worked.
inline std::vector<std::string> compile_and_run_c(const std::filesystem::path& folder,
                                                  const std::vector<std::string>& sources) {
  std::vector<std::string> outputs;
  for (const c_compiler& compiler : c_compilers) {
    std::string path = find_program(compiler.name);
    EXPECT_FALSE(path.empty()) << compiler.name << " not found";
    if (path.empty()) continue;
    std::vector<std::string> args = compiler.flags;
    args.insert(args.end(), sources.begin(), sources.end());
    args.insert(args.end(), {"-o", "main"});
    std::string output;
    if (run_tool(path, args, folder) && run_tool("./main", {}, folder, &output)) outputs.push_back(output);
  }
  return outputs;
}

}  // namespace testing_support
