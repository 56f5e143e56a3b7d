// The two programs as tests run them, with the screen and entry file they
// draw and the exact file each program makes of them.
#pragma once

#include <ostream>
#include <string>

#include "test_paths.h"

namespace testing_support {

inline const std::string screen_bytes = "  Name:\r\nCode:\r\n";
inline const std::string entry_bytes = "  Name: ____\r\nCode: 99\r\n";

struct program_case {
  const char* name;
  const char* path;
  const char* extension;
  std::string (*expected)(const std::string& stem, bool with_fields);
  friend void PrintTo(const program_case& c, std::ostream* os) { *os << c.name; }
};

inline std::string pascal_file(const std::string& stem, bool with_fields) {
  return "PROCEDURE " + stem + "Screen;\r\nBEGIN\r\n"
         "  GoToXY(3,1);\r\n  Write('Name:');\r\n"
         "  GoToXY(1,2);\r\n  Write('Code:');\r\n" +
         (with_fields ? "{  DATA FIELD COORDINATES AND LENGTHS }  {  4-column data field at (9,1)  }\r\n"
                        "  {  2-column data field at (7,2)  }\r\n"
                      : "") +
         "END;  { PROCEDURE " + stem + "Screen }\r\n";
}

inline std::string c_file(const std::string& stem, bool with_fields) {
  return "void " + stem + "_screen(void)\r\n{\r\n"
         "  gotoxy(3,1);\r\n  cputs(\"Name:\");\r\n"
         "  gotoxy(1,2);\r\n  cputs(\"Code:\");\r\n" +
         (with_fields ? "  /*  DATA FIELD COORDINATES AND LENGTHS */  /*  4-column data field at (9,1)  */\r\n"
                        "  /*  2-column data field at (7,2)  */\r\n"
                      : "") +
         "}  /*  " + stem + "_screen() */\r\n";
}

// Both programs; the test target defines where they were built.
inline const program_case program_cases[] = {
    {"panelpas", PANELPAS_PATH, ".inc", pascal_file},
    {"panelc", PANELC_PATH, ".h", c_file},
};

}  // namespace testing_support
