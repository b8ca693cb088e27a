/*
 * Empty record without includes, where the chains of includes end.
 */
#pragma once

struct MRecord {};
