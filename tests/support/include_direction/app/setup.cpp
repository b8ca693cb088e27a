#include "features/a/ui/a_screen.h"
#include "features/b/ui/b_screen.h"
