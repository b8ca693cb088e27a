#pragma once

// A module below the features reaching up into one.
#include "features/b/state/b_cubit.h"
