// panelpas NAME: turns NAME.scr (and NAME.ent) into the Pascal include file NAME.inc.
#include "emit/output_dialect.h"
#include "programs/generate_screen_source.h"

int main(int argc, char* argv[]) { return generate_screen_source(argc, argv, pascal_dialect); }
