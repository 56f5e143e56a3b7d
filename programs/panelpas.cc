// panelpas NAME: turns NAME.scr (and NAME.ent) into the Pascal include file NAME.inc.
#include "emit/output_dialect.h"
#include "system/file_io.h"
#include "programs/generate_screen_source.h"

int main(int argc, char* argv[]) {
  program_arguments args(argc, argv);
  return generate_screen_source(args.count(), args.values(), pascal_dialect);
}
