// panel COMMAND ...: see, check and generate code from the screens that
// panelpas and panelc read.
#include "programs/panel/command.h"

int main(int argc, char* argv[]) { return panel::run_panel(argc, argv); }
