// panelc NAME: turns NAME.scr (and NAME.ent) into the C header NAME.h.
#include "emit/output_dialect.h"
#include "system/file_io.h"
#include "programs/generate_screen_source.h"

int main(int argc, char* argv[]) {
  program_arguments args(argc, argv);
  return generate_screen_source(args.count(), args.values(), c_dialect);
}
