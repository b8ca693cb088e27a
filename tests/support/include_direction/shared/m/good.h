#pragma once

#include "core/good.h"
#include "shared/m/record.h"
