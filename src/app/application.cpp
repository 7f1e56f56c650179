// Placeholder entry until the frontends are joined in.
#include "app/application.h"

#include <cstdio>

namespace app {

int run(int, char**) {
    std::fprintf(stderr, "editdem: not built yet\n");
    return 1;
}

}  // namespace app
