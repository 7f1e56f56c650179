// The application's entry: parses the command line, builds the virtual
// PC with the chosen frontend, and runs the program on it.
#pragma once

namespace app {

int run(int argc, char** argv);

}  // namespace app
