/*
 * Hands out one shared, immutable Regional, built on first call.
 */
#include "Regional.h"

namespace platform {

const Regional &regional()
{
    static const Regional spanish;
    return spanish;
}

} // namespace platform
