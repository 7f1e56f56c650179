// The example browse screen: a list of the test data file's names on
// the framework's browse and tagging procedures.  It opens at the record
// named in the record buffer, offers to add records to an empty file,
// jumps by type-ahead, tags with Space, and shows the related record of
// the highlighted one on Enter; Esc leaves.
#pragma once

#include "test_program.h"

namespace fwtest {

// Opens at the first record from `startAt` in name order.
void exampleList(TestProgram& p, const std::string& startAt);

}  // namespace fwtest
