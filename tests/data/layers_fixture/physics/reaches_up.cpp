#include "calculation/u_yields.h"
