/*
 * Hands a test the checkpoints path that CheckpointService itself works out.
 */
#pragma once

#include "core/services/checkpoint_service.h"

class CheckpointServiceTestAccess {
public:
    static QString checkpointsPath() { return CheckpointService::_getCheckpointsPath(); }
};
