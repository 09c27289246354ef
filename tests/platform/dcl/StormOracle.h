#pragma once

// The oracle lives in the shared test support; this name stays for the includes not yet moved.
#include "../../support/StormOracle.h"
