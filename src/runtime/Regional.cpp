/*
 * Hands out one shared settings object, built on the first call.
 */
#include "Regional.h"

namespace runtime {

const Regional &regional()
{
    static const Regional spanish;
    return spanish;
}

} // namespace runtime
