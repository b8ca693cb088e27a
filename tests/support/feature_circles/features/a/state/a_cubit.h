/*
 * Empty struct whose include of b's record makes a lean on b.
 */
#pragma once

#include "features/b/data/b_record.h"
#include "shared/m/m_record.h"

struct ACubit {};
