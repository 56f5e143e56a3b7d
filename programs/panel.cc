// panel COMMAND ...: see, check and generate code from the screens that
// panelpas and panelc read.
#include "system/file_io.h"
#include "programs/panel/command.h"

int main(int argc, char* argv[]) {
  program_arguments args(argc, argv);
  return panel::panel_main(args.count(), args.values());
}
