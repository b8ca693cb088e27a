#include "app/setup.h"
#include "core/good.h"
#include "features/b/state/b_cubit.h"
