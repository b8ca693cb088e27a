#pragma once

#include "core/good.h"
