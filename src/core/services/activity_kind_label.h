#pragma once

#include "core/services/activity_log.h"

#include <QString>

// The name of a kind of activity entry as the screens show it. Each screen
// draws kinds in its own colours and icons; the names are the same everywhere.
QString activityKindLabel(ActivityType type, bool arabic);
