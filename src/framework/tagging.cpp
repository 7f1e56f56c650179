// Record tagging on browse lists.
#include "framework/framework_core.h"

namespace framework {

void registerTagging(bind::Code&, const std::shared_ptr<Framework>&) {}

}  // namespace framework
