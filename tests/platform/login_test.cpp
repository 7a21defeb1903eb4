/*
 * Requires loginName to return some text, whichever account runs it.
 */
#include "platform/login.h"

#include <gtest/gtest.h>

TEST(Login, NameIsNeverEmpty) { EXPECT_FALSE(platform::loginName().empty()); }
