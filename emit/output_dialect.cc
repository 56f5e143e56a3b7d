#include "emit/output_dialect.h"

// Every blank in these texts is part of what users compile and rely on.

const output_dialect pascal_dialect = {
    .program_name = "panelpas",
    .usage_text = "      Use:  panelpas scrfile entfile\n\n",
    .output_extension = ".inc",
    .procedure_head = "PROCEDURE %sScreen;\nBEGIN\n",
    .drawing_pair = "  GoToXY(%d,%d);\n  Write('%s');\n",
    .field_heading = "{  DATA FIELD COORDINATES AND LENGTHS }",
    .field_line = "  {  %d-column data field at (%d,%d)  }\n",
    .procedure_tail = "END;  { PROCEDURE %sScreen }\n",
};

const output_dialect c_dialect = {
    .program_name = "panelc",
    .usage_text = "      Use:  panelc scrfile entfile\n\n",
    .output_extension = ".h",
    .procedure_head = "void %s_screen(void)\n{\n",
    .drawing_pair = "  gotoxy(%d,%d);\n  cputs(\"%s\");\n",
    .field_heading = "  /*  DATA FIELD COORDINATES AND LENGTHS */",
    .field_line = "  /*  %d-column data field at (%d,%d)  */\n",
    .procedure_tail = "}  /*  %s_screen() */\n",
};
