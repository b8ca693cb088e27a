/*
 * Gives shared/m/good.h a sibling header to include; its type holds no data.
 */
#pragma once

struct Record {};
