/*
 * Empty record of b that leans only on m's record.
 */
#pragma once

#include "shared/m/m_record.h"

struct BRecord {};
