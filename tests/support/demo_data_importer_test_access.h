#pragma once

#include "features/products/data/demo_data_importer.h"

class DemoDataImporterTestAccess {
public:
    // Lets the name sync run again in this process.
    static void resetNameSync() { DemoDataImporter::resetNameSync(); }
};
