// Reaches back up into a: the circle the check must name.
#include "features/a/ui/a_screen.h"
#include "features/b/data/b_record.h"

int bRecordSize() { return sizeof(BRecord); }
