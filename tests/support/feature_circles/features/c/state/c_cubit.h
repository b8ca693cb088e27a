/*
 * Empty struct whose include makes c lean on a's state.
 */
#pragma once

#include "features/a/state/a_cubit.h"

struct CCubit {};
