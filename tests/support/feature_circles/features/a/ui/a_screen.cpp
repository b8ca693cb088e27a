/*
 * Declares one function and leans on a's own state.
 */
#include "features/a/state/a_cubit.h"

int aScreen();
