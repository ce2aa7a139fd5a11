#include "platform/win32/GdiCanvas.h"

#include <gtest/gtest.h>

TEST(GdiCanvasTest, Placeholder) {}
