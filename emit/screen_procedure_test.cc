#include "emit/screen_procedure.h"

#include <gtest/gtest.h>

#include <string>

#include "layout/data_fields.h"
#include "layout/load_layout.h"
#include "testing/grid_from.h"

namespace {

using testing_support::grid_from;

// Writes the procedure for `screen_bytes`, with an entry grid isolated
// against it when `entry_bytes` is given.
std::string generate(const output_dialect& dialect, const std::string& stem,
                     const std::string& screen_bytes, const std::string* entry_bytes = nullptr) {
  layout_grid screen = grid_from(screen_bytes);
  layout_grid entry;
  if (entry_bytes != nullptr) {
    entry = grid_from(*entry_bytes);
    isolate_fields(entry, screen);
  }
  string_byte_sink sink;
  dos_text_output out(sink);
  EXPECT_TRUE(write_screen_procedure(out, screen, entry_bytes ? &entry : nullptr, stem, dialect));
  EXPECT_TRUE(out.flush());
  return sink.text;
}

TEST(pascal_dialect, empty_screen_gives_head_then_tail) {
  EXPECT_EQ(generate(pascal_dialect, "menu", ""),
            "PROCEDURE menuScreen;\r\nBEGIN\r\nEND;  { PROCEDURE menuScreen }\r\n");
}

TEST(c_dialect, empty_screen_gives_head_then_tail) {
  EXPECT_EQ(generate(c_dialect, "menu", ""), "void menu_screen(void)\r\n{\r\n}  /*  menu_screen() */\r\n");
}

// Leading blanks, trailing blanks, a blank-only row, an 80-column row and
// row 25.
const std::string drawn_screen = "   Title\n"
                                 "\n"
                                 "     \n"
                                 "Name: ____   \n" +
                                 std::string(80, '-') + "\n" + std::string(19, '\n') + "  last row";

TEST(pascal_dialect, draws_every_non_blank_row_at_its_place) {
  EXPECT_EQ(generate(pascal_dialect, "Form", drawn_screen),
            "PROCEDURE FormScreen;\r\nBEGIN\r\n"
            "  GoToXY(4,1);\r\n  Write('Title');\r\n"
            "  GoToXY(1,4);\r\n  Write('Name: ____   ');\r\n"
            "  GoToXY(1,5);\r\n  Write('" + std::string(80, '-') + "');\r\n"
            "  GoToXY(3,25);\r\n  Write('last row');\r\n"
            "END;  { PROCEDURE FormScreen }\r\n");
}

TEST(c_dialect, draws_every_non_blank_row_at_its_place) {
  EXPECT_EQ(generate(c_dialect, "Form", drawn_screen),
            "void Form_screen(void)\r\n{\r\n"
            "  gotoxy(4,1);\r\n  cputs(\"Title\");\r\n"
            "  gotoxy(1,4);\r\n  cputs(\"Name: ____   \");\r\n"
            "  gotoxy(1,5);\r\n  cputs(\"" + std::string(80, '-') + "\");\r\n"
            "  gotoxy(3,25);\r\n  cputs(\"last row\");\r\n"
            "}  /*  Form_screen() */\r\n");
}

const std::string label_screen = "Name:\nAge:\n";
const std::string label_entry = "Name: XXXXXXXX\nAge:  99\n";

TEST(pascal_dialect, field_list_follows_the_drawing_with_heading_on_first_line) {
  EXPECT_EQ(generate(pascal_dialect, "p", label_screen, &label_entry),
            "PROCEDURE pScreen;\r\nBEGIN\r\n"
            "  GoToXY(1,1);\r\n  Write('Name:');\r\n"
            "  GoToXY(1,2);\r\n  Write('Age:');\r\n"
            "{  DATA FIELD COORDINATES AND LENGTHS }  {  8-column data field at (7,1)  }\r\n"
            "  {  2-column data field at (7,2)  }\r\n"
            "END;  { PROCEDURE pScreen }\r\n");
}

TEST(c_dialect, field_list_follows_the_drawing_with_heading_on_first_line) {
  EXPECT_EQ(generate(c_dialect, "p", label_screen, &label_entry),
            "void p_screen(void)\r\n{\r\n"
            "  gotoxy(1,1);\r\n  cputs(\"Name:\");\r\n"
            "  gotoxy(1,2);\r\n  cputs(\"Age:\");\r\n"
            "  /*  DATA FIELD COORDINATES AND LENGTHS */  /*  8-column data field at (7,1)  */\r\n"
            "  /*  2-column data field at (7,2)  */\r\n"
            "}  /*  p_screen() */\r\n");
}

TEST(field_list, entry_without_fields_writes_no_heading) {
  for (const output_dialect* dialect : {&pascal_dialect, &c_dialect}) {
    EXPECT_EQ(generate(*dialect, "p", label_screen, &label_screen),
              generate(*dialect, "p", label_screen))
        << dialect->program_name;
  }
}

TEST(screen_text, passes_unchanged_into_the_statements) {
  const std::string screen = "It's \"100%\" C:\\d %s%d\n";
  EXPECT_EQ(generate(pascal_dialect, "a%sb", screen),
            "PROCEDURE a%sbScreen;\r\nBEGIN\r\n"
            "  GoToXY(1,1);\r\n  Write('It's \"100%\" C:\\d %s%d');\r\n"
            "END;  { PROCEDURE a%sbScreen }\r\n");
  EXPECT_EQ(generate(c_dialect, "a%sb", screen),
            "void a%sb_screen(void)\r\n{\r\n"
            "  gotoxy(1,1);\r\n  cputs(\"It's \"100%\" C:\\d %s%d\");\r\n"
            "}  /*  a%sb_screen() */\r\n");
}

class refusing_sink final : public byte_sink {
 public:
  bool write(const char*, std::size_t) override { return false; }
};

TEST(write_screen_procedure, reports_a_failed_sink) {
  layout_grid screen = grid_from(std::string(80 * 25, '#'));
  refusing_sink sink;
  dos_text_output out(sink);
  // A whole file fits the buffer, so the failure shows at the flush.
  write_screen_procedure(out, screen, nullptr, "x", pascal_dialect);
  EXPECT_FALSE(out.flush());
}

}  // namespace
