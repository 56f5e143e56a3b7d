// panelc NAME: turns NAME.scr (and NAME.ent) into the C header NAME.h.
#include "emit/output_dialect.h"
#include "programs/generate_screen_source.h"

int main(int argc, char* argv[]) { return generate_screen_source(argc, argv, c_dialect); }
