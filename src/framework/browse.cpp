// Browse tables and locators: list screens over a data file.
#include "framework/framework_core.h"

namespace framework {

void registerBrowse(bind::Code&, const std::shared_ptr<Framework>&) {}

}  // namespace framework
