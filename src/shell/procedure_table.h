// The program's modules and routines, in the procedure table's order.
//
// The table lists every procedure module and extension module of the
// program, with each extension routine's kind and slot types, whether or
// not its code is in this build: a call to a routine without code stops
// with a run-time error naming it, so nothing pretends to work.  Each
// part of the program registers the code of its own routines with
// bind::Code (binding/code.h); building the image checks every
// registration against this list.
#pragma once

#include <string>
#include <vector>

#include "binding/code.h"

namespace shell {

// The table, in order.
const bind::Table& procedureTable();

// The routine names in table order (for checks and documentation).
std::vector<std::string> routineNames();

}  // namespace shell
